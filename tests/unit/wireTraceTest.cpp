// The wire trace follows the exchange's own order whatever order the
// threads tell it in: a writer tells its bytes after they went, and by then
// another thread may have read the reply, written the next block, or asked
// for the next length.
#include "console/wireTrace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/bootloaderProtocol.h"
#include "base/modbusCrc.h"

namespace {

// One event as the element tells it, owning its bytes.
struct TTold {
    TWireEvent::TKind Kind;
    std::string Bytes{};
    uint32_t Length = 0;
    uint64_t Write = 0;
    platform::TFraming Framing = platform::TFraming::Length;
    bool Tick = false;  // a watchdog tick instead
};

// The trace's lines for the events told in this order, without the times.
std::string TraceOf(const std::vector<TTold>& told, size_t imageBlocks) {
    const std::string path = (std::filesystem::temp_directory_path() / "qv-wire-trace-test.trace").string();
    {
        TWireTrace trace;
        trace.Begin(path, "COM9", 0, imageBlocks);
        EXPECT_EQ(trace.Keep(), path);
        for (const TTold& t : told) {
            if (t.Tick)
                trace.WatchdogTick();
            else
                trace.Wire({t.Kind, t.Bytes, t.Framing, false, t.Length, t.Write});
        }
        trace.End("updated", "");
    }
    std::string text, line;
    {
        std::ifstream file(path);
        while (std::getline(file, line)) text += (line.starts_with("#") ? line : line.substr(12)) + "\n";
    }
    // Closed first: Windows removes no file that is open.
    std::filesystem::remove(path);
    return text;
}

// A whole exchange with the short image of two blocks, each write told as
// soon as it went: "VERS", its reply, then each block byte by byte with its
// acknowledgement, a watchdog tick while the last one is awaited, "PUSK".
struct TExchange {
    std::vector<TTold> told;
    uint64_t writes = 0;
    std::vector<size_t> written;  // where each write's Written stands

    void Write(std::string bytes) {
        told.push_back({TWireEvent::Writing, bytes, 0, ++writes});
        written.push_back(told.size());
        told.push_back({TWireEvent::Written, bytes, 0, writes});
    }
    void Read(std::string bytes, platform::TFraming framing = platform::TFraming::Length) {
        told.push_back({TWireEvent::Read, bytes, 0, 0, framing});
    }
    void Await(uint32_t length) { told.push_back({TWireEvent::Awaited, "", length}); }
};

TExchange ShortExchange() {
    TExchange x;
    x.Write(std::string(protocol::VersionRequest));
    x.Read("QUARNELVISK A 1", platform::TFraming::Quiet);
    uint16_t crc = 0xFFFF;
    for (int block = 0; block < 2; ++block) {
        x.Await(block == 0 ? 2 : 4);
        std::string bytes;
        for (int i = 0; i < 256; ++i) bytes += char(block * 131 + i * 7);
        for (const char c : bytes) x.Write(std::string(1, c));
        crc = ModbusCrc(bytes, crc);
        if (block == 1) x.told.push_back({.Kind = TWireEvent::Read, .Tick = true});
        x.Read(block == 0 ? protocol::Acknowledgement(crc) : protocol::FinalAcknowledgement(crc));
    }
    x.Write(std::string(protocol::StartCommand));
    return x;
}

TEST(wireTrace, FollowsTheExchangeWhateverOrderTheWritesAreToldIn) {
    const TExchange x = ShortExchange();
    const std::string inOrder = TraceOf(x.told, 2);
    SCOPED_TRACE(inOrder);
    // Each block's due acknowledgement is the reply traced right under it.
    for (const char* block : {"block 1/2", "block 2/2"}) {
        const size_t at = inOrder.find(block);
        ASSERT_NE(at, std::string::npos);
        const size_t due = inOrder.find("due ", at) + 4;
        const std::string ack = inOrder.substr(due, inOrder.find(':', due) - due);
        const size_t reply = inOrder.find("<-", at);
        const std::string line = inOrder.substr(reply, inOrder.find('\n', reply) - reply);
        EXPECT_TRUE(line.ends_with("(awaited length reached) " + ack)) << line;
    }
    EXPECT_LT(inOrder.find("56455253 \"VERS\""), inOrder.find("bytes awaited"));
    EXPECT_NE(inOrder.find("bytes still awaited: watchdog tick 1"), std::string::npos);
    EXPECT_NE(inOrder.find("5055534B \"PUSK\"\n"), std::string::npos);

    // The writes whose late word matters: "VERS" told after the first
    // awaited length or after the whole upload, a block's first or last
    // byte told after its reply, after the next block, or after the final
    // acknowledgement. Each is told at every later place.
    const size_t lastWrite = x.written.size() - 1;
    for (const size_t write : {size_t(0), size_t(1), size_t(256), size_t(257), size_t(512)}) {
        ASSERT_LT(write, lastWrite);
        for (size_t to = x.written[write] + 1; to < x.told.size(); ++to) {
            std::vector<TTold> late = x.told;
            const TTold moved = late[x.written[write]];
            late.erase(late.begin() + std::ptrdiff_t(x.written[write]));
            late.insert(late.begin() + std::ptrdiff_t(to), moved);
            ASSERT_EQ(TraceOf(late, 2), inOrder) << "write " << write << " told at " << to;
        }
    }
}

}  // namespace
