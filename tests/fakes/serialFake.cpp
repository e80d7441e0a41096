/*
 * Stands in for the serial backend and its ports in the unit tests. Each port keeps its queues,
 * events and flags under its own mutex, and a condition variable wakes a reader blocked in
 * WaitCommEvent whenever Deliver, Raise, Vanish, SetCommMask or Close change them. The port
 * overrides first check the backend's script for scripted failures, and most of them record the
 * call through the backend's Note. The backend replaces the previous backend for its lifetime,
 * opens only paths added with AddDevice, refuses a second open of a path still open, and keeps
 * every port it creates.
 */
#include "tests/fakes/serialFake.h"

#include "base/asciiText.h"

#include <algorithm>

using namespace platform;

// ---- the port ----------------------------------------------------------

TFakeSerialPort::TFakeSerialPort(TFakeSerialBackend& o, std::string p, bool ov)
    : path(std::move(p)), overlapped(ov), owner(o), modemStatus(o.script.modemStatus) {}

// Every port records into the backend's single list, so calls from several ports stay in one
// order.
void TFakeSerialPort::Note(const std::string& call) { owner.Note(call); }

void TFakeSerialPort::Deliver(const std::string& bytes, uint32_t alsoEvents) {
    std::lock_guard<std::mutex> guard(lock);
    input += bytes;
    // Events accumulate by OR until a wait takes them; EvRxChar is always raised with the further
    // events given.
    pendingEvents |= EvRxChar | alsoEvents;
    changed.notify_all();
}

void TFakeSerialPort::Raise(uint32_t events, uint32_t errors) {
    std::lock_guard<std::mutex> guard(lock);
    pendingEvents |= events;
    pendingErrors |= errors;
    changed.notify_all();
}

void TFakeSerialPort::Vanish() {
    std::lock_guard<std::mutex> guard(lock);
    vanished = true;
    // Setting lost as well as vanished makes LossReason report Loss from now on.
    lost = true;
    changed.notify_all();
}

void TFakeSerialPort::SetModemStatus(uint32_t status) {
    std::lock_guard<std::mutex> guard(lock);
    // No notify is needed, because no wait depends on the modem status.
    modemStatus = status;
}

std::string TFakeSerialPort::Written() const {
    std::lock_guard<std::mutex> guard(lock);
    return written;
}

bool TFakeSerialPort::DcbApplied() const {
    std::lock_guard<std::mutex> guard(lock);
    return dcbApplied;
}

TCommDcb TFakeSerialPort::AppliedDcb() const {
    std::lock_guard<std::mutex> guard(lock);
    return dcb;
}

TCommTimeouts TFakeSerialPort::AppliedTimeouts() const {
    std::lock_guard<std::mutex> guard(lock);
    return timeouts;
}

uint32_t TFakeSerialPort::Mask() const {
    std::lock_guard<std::mutex> guard(lock);
    return mask;
}

bool TFakeSerialPort::Closed() const {
    std::lock_guard<std::mutex> guard(lock);
    return closed;
}

size_t TFakeSerialPort::Queued() const {
    std::lock_guard<std::mutex> guard(lock);
    return input.size();
}

// Returns false if the reader has not entered a wait before the limit runs out.
bool TFakeSerialPort::WaitUntilWaiting(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, limit, [&] { return waiting; });
}

int TFakeSerialPort::WaitsStarted() const {
    std::lock_guard<std::mutex> guard(lock);
    return waitsStarted;
}

bool TFakeSerialPort::GetCommState(TCommDcb& d) {
    Note("GetCommState");
    // Closed() takes the port lock itself, so it must run before any guard here, because
    // std::mutex is not recursive; the reported block is the script's reportedDcb, not what
    // SetCommState applied.
    if (owner.script.failGetCommState || Closed()) return false;
    d = owner.script.reportedDcb;
    return true;
}

bool TFakeSerialPort::SetCommState(const TCommDcb& d) {
    Note("SetCommState");
    if (owner.script.failSetCommState || Closed()) return false;
    std::lock_guard<std::mutex> guard(lock);
    dcb = d;
    dcbApplied = true;
    return true;
}

bool TFakeSerialPort::SetupComm(uint32_t inQueue, uint32_t outQueue) {
    Note("SetupComm " + std::to_string(inQueue) + " " + std::to_string(outQueue));
    return !owner.script.failSetupComm && !Closed();
}

bool TFakeSerialPort::SetCommTimeouts(const TCommTimeouts& t) {
    Note("SetCommTimeouts");
    if (owner.script.failTimeouts || Closed()) return false;
    std::lock_guard<std::mutex> guard(lock);
    timeouts = t;
    return true;
}

bool TFakeSerialPort::SetCommMask(uint32_t m) {
    Note("SetCommMask " + std::to_string(m));
    if (owner.script.failMask || Closed()) return false;
    std::lock_guard<std::mutex> guard(lock);
    mask = m;
    // The new generation ends a wait already in progress, which then returns true with no events.
    ++maskGeneration;
    changed.notify_all();
    return true;
}

bool TFakeSerialPort::PurgeComm(uint32_t flags) {
    Note("PurgeComm " + std::to_string(flags));
    if (owner.script.failPurge || Closed()) return false;
    std::lock_guard<std::mutex> guard(lock);
    // Only the receive flags empty the input queue; the written record is never purged.
    if (flags & (PurgeRxAbort | PurgeRxClear)) input.clear();
    return true;
}

bool TFakeSerialPort::WaitCommEvent(uint32_t& events) {
    // The hook runs before the lock is taken, so a test can hold the thread here without blocking
    // the port; the first wait on a port passes 1.
    if (owner.OnWaitEntry) owner.OnWaitEntry(waitsStarted + 1);
    std::unique_lock<std::mutex> guard(lock);
    // The generation is captured before waiting, so a SetCommMask made during the wait can be told
    // apart from an event.
    const uint32_t generation = maskGeneration;
    ++waitsStarted;
    // As the real backends: a wait begun on the mask 0 ends at once.
    if (mask == 0) {
        events = 0;
        return !(closed || vanished);
    }
    waiting = true;
    changed.notify_all();
    // Events outside the mask do not wake the wait and stay pending for a later mask.
    changed.wait(guard, [&] { return closed || vanished || generation != maskGeneration || (pendingEvents & mask); });
    waiting = false;
    if (closed || vanished) return false;
    if (generation != maskGeneration) {
        events = 0;
        return true;
    }
    // With pendingEvents = EvRxChar | E and mask = EvRxChar, events becomes EvRxChar and E stays
    // pending.
    events = pendingEvents & mask;
    pendingEvents &= ~events;
    return true;
}

bool TFakeSerialPort::ClearCommError(uint32_t& errors, TCommStatus& status) {
    // Neither this query nor WaitCommEvent is noted, matching the header's promise that
    // reader-thread waits and queries are not listed.
    if (owner.script.failClearError) return false;
    std::lock_guard<std::mutex> guard(lock);
    if (closed || vanished) return false;
    errors = pendingErrors;
    pendingErrors = 0;
    status = TCommStatus{};
    // Only InQueue is filled in, from the unread input; every other status field is left
    // value-initialised.
    status.InQueue = uint32_t(input.size());
    return true;
}

bool TFakeSerialPort::GetCommModemStatus(uint32_t& status) {
    if (owner.script.failModemStatus) return false;
    std::lock_guard<std::mutex> guard(lock);
    if (closed || vanished) return false;
    status = modemStatus;
    return true;
}

TTransfer TFakeSerialPort::Read(uint32_t count, std::string& bytes) {
    Note("Read " + std::to_string(count));
    bytes.clear();
    if (owner.script.readNotStarted) return TTransfer::NotStarted;
    std::lock_guard<std::mutex> guard(lock);
    if (closed) return TTransfer::NotStarted;
    // A scripted loss marks the port lost before failing, so LossReason reports it afterwards; a
    // closed port returns NotStarted before this check.
    if (owner.script.readLost) lost = true;
    if (owner.script.readFails || owner.script.readLost || vanished) return TTransfer::Failed;
    // With count 4 and input "abcdef", bytes becomes "abcd" and "ef" stays queued; an empty queue
    // gives Done with no bytes.
    const size_t n = std::min<size_t>(count, input.size());
    bytes = input.substr(0, n);
    input.erase(0, n);
    return TTransfer::Done;
}

TTransfer TFakeSerialPort::Write(std::string_view bytes, uint32_t& count) {
    Note("Write " + std::to_string(bytes.size()));
    count = 0;
    if (owner.script.writeNotStarted) return TTransfer::NotStarted;
    std::lock_guard<std::mutex> guard(lock);
    if (closed) return TTransfer::NotStarted;
    if (owner.script.writeLost) lost = true;
    if (owner.script.writeFails || owner.script.writeLost || vanished) return TTransfer::Failed;
    // With 10 bytes and writeLimit 3, count is 3 and only the first 3 bytes are recorded, still as
    // Done.
    count = uint32_t(std::min<size_t>(bytes.size(), owner.script.writeLimit));
    written.append(bytes.substr(0, count));
    return TTransfer::Done;
}

uint32_t TFakeSerialPort::SetReplyLength(uint32_t bytes) {
    Note("SetReplyLength " + std::to_string(bytes));
    // The requested length is only noted; the result always comes from the script.
    return owner.script.heldReply;
}

platform::TFraming TFakeSerialPort::LastFraming() const { return owner.script.framing; }

bool TFakeSerialPort::DrainOutput(uint32_t limitMs) {
    Note("DrainOutput " + std::to_string(limitMs));
    return !Closed() && !owner.script.failDrain;
}

bool TFakeSerialPort::FlushFileBuffers() {
    Note("FlushFileBuffers");
    return !owner.script.failFlush && !Closed();
}

void TFakeSerialPort::Close() {
    Note("Close");
    std::lock_guard<std::mutex> guard(lock);
    closed = true;
    // Waking the waiters makes a blocked WaitCommEvent return false.
    changed.notify_all();
}

std::string_view TFakeSerialPort::LossReason() const {
    std::lock_guard<std::mutex> guard(lock);
    // Loss is a static constexpr string, so the returned view never dangles.
    return lost ? Loss : std::string_view();
}

// ---- the backend -------------------------------------------------------

TFakeSerialBackend::TFakeSerialBackend() : previous(SetSerialBackend(this)) {}

// Puts back the backend that the constructor replaced.
TFakeSerialBackend::~TFakeSerialBackend() { SetSerialBackend(previous); }

void TFakeSerialBackend::AddDevice(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock);
    devices.push_back(path);
}

void TFakeSerialBackend::Note(const std::string& call) {
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(call);
}

std::vector<std::string> TFakeSerialBackend::Calls() const {
    std::lock_guard<std::mutex> guard(lock);
    return calls;
}

void TFakeSerialBackend::ClearCalls() {
    std::lock_guard<std::mutex> guard(lock);
    calls.clear();
}

std::vector<std::shared_ptr<TFakeSerialPort>> TFakeSerialBackend::Ports() const {
    std::lock_guard<std::mutex> guard(lock);
    return ports;
}

std::shared_ptr<TFakeSerialPort> TFakeSerialBackend::LastPort() const {
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = ports.rbegin(); it != ports.rend(); ++it)
        if ((*it)->overlapped) return *it;
    return nullptr;
}

std::shared_ptr<TSerialPort> TFakeSerialBackend::CreatePort(const std::string& path, bool overlapped,
                                                            TMessage& failure) {
    Note("CreatePort " + path + (overlapped ? " overlapped" : " plain"));
    failure = {};
    // failCreate is checked before existence, so it refuses even paths that were added.
    if (script.failCreate) {
        failure = TMessage("the script refused it");
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(lock);
    const bool exists =
        std::any_of(devices.begin(), devices.end(), [&](const std::string& d) { return SameTextAscii(d, path); });
    if (!exists) {
        failure = TMessage("it does not exist");
        return nullptr;
    }
    // No sharing: a device that is open cannot be opened again.
    for (const auto& p : ports)
        if (SameTextAscii(p->path, path) && !p->Closed()) {
            failure = TMessage("another program holds it");
            return nullptr;
        }
    auto port = std::make_shared<TFakeSerialPort>(*this, path, overlapped);
    // Ports are kept even after Close, so Ports and LastPort still return them.
    ports.push_back(port);
    return port;
}

bool TFakeSerialBackend::ListPorts(const std::function<void(const std::string& name)>& each) {
    Note("ListPorts");
    if (!script.listWorks) return false;
    // The names come from the script's portList, not from the devices added with AddDevice.
    for (const std::string& name : script.portList) each(name);
    return true;
}

bool TFakeSerialBackend::StartThread(TThread& thread, std::function<void()> body) {
    Note("StartThread");
    if (script.failThreadStart) return false;
    // When the start is not scripted to fail, the real base implementation starts the thread.
    return TSerialBackend::StartThread(thread, std::move(body));
}
