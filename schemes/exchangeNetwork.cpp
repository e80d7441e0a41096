/*
 * Builds and wires the serial exchange network that both top-level schemes share. CreateExchange
 * makes the elements and sizes each container's onEvent and InData to its scheme's counts.
 * LinkExchange then takes raw pointers out of those unique_ptrs, so it must run after
 * CreateExchange and only while the TExchange lives. A port pick closes the open port, keeps the
 * new name and starts the probe; the probe's onOpenPort opens the port, and the open result comes
 * back to the probe. Writes from the probe and the upload meet in WriteHub, and every reply the
 * port reads goes through ReplyRouter to whichever of the two the probe's Identified value names.
 */
#include "exchangeNetwork.h"

#include "schemes/lineSettings.h"
#include "schemes/schemeParts.h"
#include "schemes/zelMultiElementEx_2659FA0.h"
#include "schemes/zelMultiElementEx_265A520.h"

void CreateExchange(TExchange& x, void* parentWindow, void* owner) {
    x.WriteHub = MakeHub(2, 1);

    x.Detector = std::make_unique<TZelMultiElementEx>(parentWindow);
    // With PermanentInstance, SetCreator builds one instance and keeps it as Current, so the
    // router's getValue and doWork reach the same probe and its mode survives from one reply to
    // the next; any other mode would build a fresh instance for each access.
    x.Detector->Mode = TZelMultiElementEx::PermanentInstance;
    x.Detector->Owner = owner;
    x.Detector->onEvent.resize(TProbe::ProbeOutCount);
    x.Detector->InData.resize(TProbe::ProbeInDataCount);

    // The upload's last outward event, onAwait, says how long the awaited
    // reply is, for the serial element's framing.
    x.Uploader = std::make_unique<TZelMultiElementEx>(parentWindow);
    x.Uploader->Mode = TZelMultiElementEx::PermanentInstance;
    x.Uploader->Owner = owner;
    x.Uploader->onEvent.resize(TUpload::UploadOutCount);
    x.Uploader->InData.resize(TUpload::UploadInDataCount);

    x.ReplyRouter = std::make_unique<TZelCommutator>();
    x.ReplyRouter->InCount = 1;
    x.ReplyRouter->SetOutCount(TProbe::ProbeModeCount);

    x.SerialPort = std::make_unique<TZelComAsync>();
    ApplyLineSettings(*x.SerialPort);

    x.ClosePortHub = MakeHub(2, 1);
    x.PortName = std::make_unique<TZelEventFromData>();
    x.PortPickHub = MakeHub(1, 3);
}

void LinkExchange(TExchange& x, const TExchangeOutlets& to) {
    TZelMultiElementEx* detector = x.Detector.get();
    TZelMultiElementEx* uploader = x.Uploader.get();
    TZelComAsync* port = x.SerialPort.get();
    TZelHub* writes = x.WriteHub.get();

    // WriteHub's input 0 takes the probe's sends and input 1 takes the upload's; both end in the
    // one doWrite.
    writes->onEvent[0] = MakeLink<&TZelComAsync::doWrite>(2, port);  // WriteHub -> SerialPort.doWrite
    detector->onEvent[TProbe::onSend] = MakeLink<&TZelHub::doEvent>(0, writes);
    detector->onEvent[TProbe::onStatus] = to.Status;
    detector->onEvent[TProbe::onOpenPort] = MakeLink<&TZelComAsync::doOpen>(0, port);
    detector->onEvent[TProbe::onNotFound] = to.NotFound;
    detector->onEvent[TProbe::onFound] = to.Found;
    uploader->onEvent[TUpload::onProgress] = to.Progress;
    uploader->onEvent[TUpload::onSend] = MakeLink<&TZelHub::doEvent>(1, writes);
    uploader->onEvent[TUpload::onSuccess] = to.Success;
    uploader->onEvent[TUpload::onError] = to.Error;
    uploader->onEvent[TUpload::onCRC] = to.CRC;
    uploader->onEvent[TUpload::onAwait] = MakeLink<&TZelComAsync::doAwait>(5, port);
    uploader->InData[TUpload::CRC] = to.CRCRead;
    // For each reply, the router reads its output number from the probe's ModeCounter.
    x.ReplyRouter->OutIndex = MakeLink<&TZelMultiElementEx::getValue>(TProbe::Identified, detector);
    x.ReplyRouter->onEvent[TProbe::RepliesToProbe] = MakeLink<&TZelMultiElementEx::doWork>(TProbe::doReply, detector);
    x.ReplyRouter->onEvent[TProbe::RepliesToUpload] = MakeLink<&TZelMultiElementEx::doWork>(TUpload::doReply, uploader);
    port->onRead = MakeLink<&TZelCommutator::doWork>(0, x.ReplyRouter.get());       // SerialPort.onRead -> ReplyRouter
    port->PortPoint = MakeLink<&TZelEventFromData::getValue>(0, x.PortName.get());  // SerialPort.Port
    port->onRxChar = MakeLink<&TZelComAsync::doRead>(3, port);                      // each batch read at once
    port->onPort = to.Port;                                                         // SerialPort.onPort
    port->onPortList = to.PortList;                                                 // SerialPort.onPortList
    port->onOpen = MakeLink<&TZelMultiElementEx::doWork>(TProbe::doOpenResult, detector);
    x.ClosePortHub->onEvent[0] = MakeLink<&TZelComAsync::doClose>(1, port);
    // A new pick closes the port in use before the probe opens the new one.
    x.PortPickHub->onEvent[0] = MakeLink<&TZelHub::doEvent>(1, x.ClosePortHub.get());
    // The name is kept before output 2 starts the probe, so the doOpen that its onOpenPort
    // triggers reads the new name through PortPoint.
    x.PortPickHub->onEvent[1] = MakeLink<&TZelEventFromData::doData>(0, x.PortName.get());
    x.PortPickHub->onEvent[2] = MakeLink<&TZelMultiElementEx::doWork>(TProbe::doCheck, detector);
}
