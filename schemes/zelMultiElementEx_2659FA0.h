// The device detection scheme: turns the port-open result into the version
// request "VERS" or the not-found text, cuts the reply into words, checks
// the identification word and builds the status text with the device's name
// and firmware version. Its ModeCounter tells the outer scheme whether
// replies still go to the probe or to the upload (TProbeMode).
//
// Its points are named below: the boundary object's indexes inside, the
// container's as the outer schemes see them.
#pragma once

#include <memory>

#include "elements/zelCase.h"
#include "elements/zelCounter.h"
#include "elements/zelFormatStr.h"
#include "elements/zelMultiStrPart.h"
#include "elements/zelStrMask.h"
#include "runtime/zelDoData.h"
#include "runtime/zelEditMultiEx.h"
#include "runtime/zelHub.h"
#include "runtime/zelMultiBase.h"
#include "runtime/zelMultiElementEx.h"

class TClassMultiElementEx_2659FA0 : public TClassMultiBase {
public:
    TClassMultiElementEx_2659FA0(TZelMultiElementEx* container, void* owner, void* parentWindow);
    ~TClassMultiElementEx_2659FA0() override;

    // Inward events: the container's doWork, the boundary's InEvents.
    enum TProbeIn : uint16_t { doOpenResult, doCheck, doReply, ProbeInCount };
    // Outward events: the boundary's doEvent, the container's onEvent.
    enum TProbeOut : uint16_t { onSend, onStatus, onOpenPort, onNotFound, onFound, ProbeOutCount };
    // Outward data: the container's getValue, the boundary's OutData.
    enum TProbeOutData : uint16_t { Identified, ProbeOutDataCount };
    // Inward data: the probe reads nothing from outside.
    enum TProbeInData : uint16_t { ProbeInDataCount };
    // What Identified reads: whose the replies are. The outer scheme's reply
    // router takes it as its output number.
    enum TProbeMode : uint16_t { RepliesToProbe, RepliesToUpload, ProbeModeCount };

    // The creation routine handed to the container's SetCreator.
    static TZelEditMultiEx* Create(TZelMultiElementEx* container, void* parentWindow, void* owner);

    // In creation order; destroyed in reverse.
    std::unique_ptr<TZelEditMultiEx> BoundaryObject;
    std::unique_ptr<TZelFormatStr> InfoFormat;
    std::unique_ptr<TZelDoData> NotFoundText;
    std::unique_ptr<TZelStrMask> IdMask;
    std::unique_ptr<TZelMultiStrPart> ReplySplitter;
    std::unique_ptr<TZelHub> ProbeHub;
    std::unique_ptr<TZelCase> OpenCheck;
    std::unique_ptr<TZelHub> NotFoundHub;
    std::unique_ptr<TZelDoData> VersRequest;
    std::unique_ptr<TZelHub> StatusHub;
    std::unique_ptr<TZelHub> FoundHub;
    std::unique_ptr<TZelCounter> ModeCounter;
    std::unique_ptr<TZelHub> AskHub;
    void* ParentScheme = nullptr;
};

// The name the outer schemes give this scheme's points.
using TProbe = TClassMultiElementEx_2659FA0;
