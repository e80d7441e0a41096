/*
 * Builds one instance of the probe scheme. Create allocates the scheme and hands back only its
 * boundary; the container later deletes the boundary's Scheme pointer, which takes the boundary
 * and every element with it. The constructor creates the elements in declaration order and then
 * links them. The open result goes to OpenCheck, a check request opens the port through ProbeHub,
 * and each reply is split into words, matched and turned into a status text.
 */
#include "zelMultiElementEx_2659FA0.h"

#include "base/cp1251.h"
#include "schemeParts.h"

TZelEditMultiEx* TClassMultiElementEx_2659FA0::Create(TZelMultiElementEx* container, void* parentWindow, void* owner) {
    return (new TClassMultiElementEx_2659FA0(container, owner, parentWindow))->Boundary;
}

TClassMultiElementEx_2659FA0::TClassMultiElementEx_2659FA0(TZelMultiElementEx* container, void* owner,
                                                           void* parentWindow)
    : TClassMultiBase(container, owner, parentWindow) {
    ParentScheme = owner;

    BoundaryObject = std::make_unique<TZelEditMultiEx>();
    BoundaryObject->InEvents.resize(ProbeInCount);
    BoundaryObject->OutData.resize(ProbeOutDataCount);

    InfoFormat = std::make_unique<TZelFormatStr>();
    InfoFormat->SetParamCount(2);
    InfoFormat->Format = "Устройство: %1   Текущая версия ПО: %2"_w;

    NotFoundText = std::make_unique<TZelDoData>();
    SetStr(NotFoundText->Data, std::string("На этом порту устройств не найдено."_w));

    IdMask = std::make_unique<TZelStrMask>();
    IdMask->Mask = "QUARNELVISK";
    IdMask->IgnoreCase = 1;

    ReplySplitter = std::make_unique<TZelMultiStrPart>();
    ReplySplitter->Delimiter = " ";
    ReplySplitter->Skip = 0;
    // A reply is cut into three parts at spaces: part 0 goes to IdMask, and parts 1 and 2 fill %1
    // and %2. So a reply "QUARNELVISK A B" makes the status text name device A with version B.
    ReplySplitter->SetCount(3);

    ProbeHub = MakeHub(1, 2);

    OpenCheck = std::make_unique<TZelCase>();
    // OpenCheck tests the open result against 0: onCaseEvent leads to NotFoundHub, and onNextCase
    // leads to AskHub and the VERS request.
    SetInt(OpenCheck->Value, 0);

    // NotFoundHub collects three failures: a failed open, a first word that does not match, and a
    // reply with no space. It turns each of them into onNotFound and the not-found status text.
    NotFoundHub = MakeHub(4, 2);

    VersRequest = std::make_unique<TZelDoData>();
    SetStr(VersRequest->Data, "VERS");

    StatusHub = MakeHub(2, 1);
    FoundHub = MakeHub(1, 3);

    ModeCounter = std::make_unique<TZelCounter>();
    ModeCounter->Min = RepliesToProbe;
    ModeCounter->Max = RepliesToUpload;
    ModeCounter->Step = 1;
    ModeCounter->Down = false;
    // Each new instance starts with replies going to the probe. FoundHub's doNext turns them to
    // the upload, and only an instance kept between calls remembers that switch.
    ModeCounter->Count = RepliesToProbe;

    AskHub = MakeHub(2, 1);

    TZelEditMultiEx* boundary = BoundaryObject.get();
    Boundary = boundary;
    boundary->Scheme = this;
    boundary->Container = container;

    boundary->InEvents[doOpenResult] = MakeLink<&TZelCase::doCase>(0, OpenCheck.get());
    boundary->InEvents[doCheck] = MakeLink<&TZelHub::doEvent>(0, ProbeHub.get());
    boundary->InEvents[doReply] = MakeLink<&TZelMultiStrPart::doSplit>(0, ReplySplitter.get());
    boundary->OutData[Identified] = MakeLink<&TZelCounter::getCount>(0, ModeCounter.get());
    InfoFormat->onFString = MakeLink<&TZelHub::doEvent>(1, StatusHub.get());
    InfoFormat->Str[0] = MakeLink<&TZelMultiStrPart::Part>(1, ReplySplitter.get());
    InfoFormat->Str[1] = MakeLink<&TZelMultiStrPart::Part>(2, ReplySplitter.get());
    NotFoundText->onEventData = MakeLink<&TZelHub::doEvent>(0, StatusHub.get());
    IdMask->onFalse = MakeLink<&TZelHub::doEvent>(1, NotFoundHub.get());
    IdMask->onTrue = MakeLink<&TZelHub::doEvent>(0, FoundHub.get());
    IdMask->Str = MakeLink<&TZelMultiStrPart::Part>(0, ReplySplitter.get());
    ReplySplitter->onSplit = MakeLink<&TZelStrMask::doCompare>(0, IdMask.get());
    ReplySplitter->onNoDelimiter = MakeLink<&TZelHub::doEvent>(2, NotFoundHub.get());
    ProbeHub->onEvent[1] = MakeLink<&TZelEditMultiEx::doEvent>(onOpenPort, boundary);
    OpenCheck->onNextCase = MakeLink<&TZelHub::doEvent>(0, AskHub.get());
    OpenCheck->onCaseEvent = MakeLink<&TZelHub::doEvent>(0, NotFoundHub.get());
    NotFoundHub->onEvent[0] = MakeLink<&TZelEditMultiEx::doEvent>(onNotFound, boundary);
    NotFoundHub->onEvent[1] = MakeLink<&TZelDoData::doData>(0, NotFoundText.get());
    VersRequest->onEventData = MakeLink<&TZelEditMultiEx::doEvent>(onSend, boundary);
    StatusHub->onEvent[0] = MakeLink<&TZelEditMultiEx::doEvent>(onStatus, boundary);
    // On identification the status text goes out first, then the mode switches, then onFound
    // fires.
    FoundHub->onEvent[0] = MakeLink<&TZelFormatStr::doString>(0, InfoFormat.get());
    FoundHub->onEvent[1] = MakeLink<&TZelCounter::doNext>(0, ModeCounter.get());
    FoundHub->onEvent[2] = MakeLink<&TZelEditMultiEx::doEvent>(onFound, boundary);
    AskHub->onEvent[0] = MakeLink<&TZelDoData::doData>(0, VersRequest.get());
}

// The members go in reverse declaration order, which is the reverse of
// their creation: AskHub first, the boundary object last.
TClassMultiElementEx_2659FA0::~TClassMultiElementEx_2659FA0() = default;
