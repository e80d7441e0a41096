// The upload scheme hosted as the top-level schemes host it: the running CRC
// kept outside the scheme (the window's hidden CRC field) and read back
// through its inward data, every outward event in one log, the watchdog on a
// manual timer. For the scheme's tests and its fuzz target.
#pragma once

#include <string>

#include "runtime/zelEventFromData.h"
#include "runtime/zelHub.h"
#include "schemes/zelMultiElementEx_265A520.h"
#include "tests/fakes/manualTimer.h"
#include "tests/unit/schemeHarness.h"

struct TUploadHost {
    fakes::TManualTimers timers;
    TZelEventFromData crcStore;
    TZelHub crcFanOut;
    TSchemeHarness scheme{{"onProgress", "onSend", "onSuccess", "onError", "onCRC", "onReply"},
                          TUpload::UploadInDataCount};

    TUploadHost() {
        crcStore.SetStored(MakeStr("FFFF"));
        crcFanOut.SetOutCount(2);
        crcFanOut.onEvent[0] = MakeLink<&TZelEventFromData::doData>(0, &crcStore);
        crcFanOut.onEvent[1] = scheme.recorders[TUpload::onCRC].Link(TUpload::onCRC);
        scheme.container.onEvent[TUpload::onCRC] = MakeLink<&TZelHub::doEvent>(0, &crcFanOut);
        scheme.container.InData[TUpload::CRC] = MakeLink<&TZelEventFromData::getValue>(0, &crcStore);
        scheme.Build(TClassMultiElementEx_265A520::Create);
    }
    void Start() { scheme.Fire(TUpload::doStart, TData()); }
    void Reply(const std::string& chunk) { scheme.Fire(TUpload::doReply, MakeStr(chunk)); }
    fakes::TManualTimer& Watchdog() { return *timers.Last(); }
};
