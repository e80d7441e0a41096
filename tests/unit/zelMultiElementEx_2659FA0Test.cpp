// The device detection scheme, hosted as the main window scheme hosts it.
#include "schemes/zelMultiElementEx_2659FA0.h"

#include <gtest/gtest.h>

#include "base/cp1251.h"
#include "tests/unit/schemeHarness.h"

namespace {

// Adjacent literals are joined before the suffix applies, so the whole message passes through _w
// and not only the empty first piece.
const std::string NotFound(
    ""
    "На этом порту устройств не найдено."_w);

// Builds the status the scheme is expected to send: the device label, the name, three spaces, the
// version label, then the version. For example, StatusFor("MZK7", "1.3") puts MZK7 and 1.3 into
// those two places.
std::string StatusFor(const std::string& name, const std::string& version) {
    return std::string("Устройство: "_w) + name + std::string("   Текущая версия ПО: "_w) + version;
}

struct DetectionScheme : ::testing::Test {
    DispatchOn on;
    // The five outward labels are recorded by name, so tests check both the order and the values
    // of what the scheme fires.
    TSchemeHarness scheme{{"onSend", "onStatus", "onOpenPort", "onNotFound", "onFound"}, TProbe::ProbeInDataCount};
    // Each test builds a fresh scheme, so Identified starts at TProbe::RepliesToProbe.
    void SetUp() override { scheme.Build(TClassMultiElementEx_2659FA0::Create); }

    void Reply(const std::string& chunk) { scheme.Fire(TProbe::doReply, MakeStr(chunk)); }
    int32_t Identified() { return scheme.ReadInteger(TProbe::Identified, -5); }
};

// An open result of 0 counts as failure: onNotFound comes first, then the not-found status, and no
// version request is sent.
TEST_F(DetectionScheme, FailedOpenReportsNotFoundAndSendsNothing) {
    scheme.Fire(TProbe::doOpenResult, MakeInt(0));
    EXPECT_EQ(scheme.Labels(), (std::vector<std::string>{"onNotFound", "onStatus"}));
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, NotFound);
}

// Any nonzero open result counts as an opened port, and only the version request follows.
TEST_F(DetectionScheme, OpenedPortGetsTheVersionRequestOnly) {
    scheme.Fire(TProbe::doOpenResult, MakeInt(5));
    EXPECT_EQ(scheme.Labels(), (std::vector<std::string>{"onSend"}));
    EXPECT_EQ(scheme.ValuesOf("onSend")[0].StrValue, "VERS");
}

TEST_F(DetectionScheme, CheckAsksToOpenThePickedPort) {
    scheme.Fire(TProbe::doCheck, MakeChain({MakeStr("COM3"), MakeInt(0)}));
    ASSERT_EQ(scheme.Labels(), (std::vector<std::string>{"onOpenPort"}));
    const TData v = scheme.ValuesOf("onOpenPort")[0];
    EXPECT_EQ(v.StrValue, "COM3");
    ASSERT_TRUE(v.Next);  // the whole picked value travels on
    EXPECT_EQ(v.Next->IntValue, 0);
}

// Reads the scheme's Identified flag at the moment onFound arrives.
struct TIdentifiedProbe {
    TSchemeHarness* scheme;
    // Starts at -1 so a test can tell whether onFound ever arrived.
    int32_t seen = -1;
    void doFound(TData&, uint16_t) { seen = scheme->ReadInteger(TProbe::Identified, -5); }
};

TEST_F(DetectionScheme, IdentifiedReplyShowsNameAndVersionThenFound) {
    TIdentifiedProbe probe{&scheme};
    // Replacing the harness's own onFound link with the probe means the harness no longer records
    // onFound, which is why the labels below show onStatus alone.
    scheme.container.onEvent[TProbe::onFound] = MakeLink<&TIdentifiedProbe::doFound>(TProbe::onFound, &probe);

    EXPECT_EQ(Identified(), TProbe::RepliesToProbe);
    Reply("QUARNELVISK MZK7 1.3");
    EXPECT_EQ(scheme.Labels(), (std::vector<std::string>{"onStatus"}));
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, StatusFor("MZK7", "1.3"));
    // The probe saw RepliesToUpload, so the scheme switches Identified before it fires onFound.
    EXPECT_EQ(probe.seen, TProbe::RepliesToUpload);
    EXPECT_EQ(Identified(), TProbe::RepliesToUpload);
}

// A lowercase word matches too, and onFound passes the word on as it was received.
TEST_F(DetectionScheme, FoundCarriesTheIdentificationWordAfterTheStatus) {
    Reply("quarnelvisk MZK7 1.3");
    EXPECT_EQ(scheme.Labels(), (std::vector<std::string>{"onStatus", "onFound"}));
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, StatusFor("MZK7", "1.3"));
    EXPECT_EQ(scheme.ValuesOf("onFound")[0].StrValue, "quarnelvisk");
}

// One extra letter fails. One missing letter fails too, and neither changes Identified.
TEST_F(DetectionScheme, WordWithMoreLettersIsNotTheIdentificationWord) {
    Reply("QUARNELVISKX MZK7 1.3");
    EXPECT_EQ(scheme.Labels(), (std::vector<std::string>{"onNotFound", "onStatus"}));
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, NotFound);
    Reply("QUARNELVIS MZK7 1.3");
    EXPECT_EQ(scheme.CountOf("onFound"), 0u);
    EXPECT_EQ(Identified(), TProbe::RepliesToProbe);
}

TEST_F(DetectionScheme, ReplyWithoutSpacesIsNotFound) {
    Reply("QUARNELVISK");
    EXPECT_EQ(scheme.Labels(), (std::vector<std::string>{"onNotFound", "onStatus"}));
    EXPECT_EQ(Identified(), TProbe::RepliesToProbe);
    Reply("");  // an empty chunk too
    EXPECT_EQ(scheme.CountOf("onNotFound"), 2u);
    EXPECT_EQ(Identified(), TProbe::RepliesToProbe);
}

// The garbage chunk produced status 0, the not-found text, so the match is status 1.
TEST_F(DetectionScheme, ProbeStaysOpenForALaterMatchingChunk) {
    Reply("garbage");
    Reply("QUARNELVISK DPL7 1.2");
    EXPECT_EQ(scheme.ValuesOf("onStatus")[1].StrValue, StatusFor("DPL7", "1.2"));
    EXPECT_EQ(Identified(), TProbe::RepliesToUpload);
}

// Two spaces in a row leave an empty name between them.
TEST_F(DetectionScheme, WordsAreCutAtEverySpaceWithoutTrimming) {
    Reply("QUARNELVISK  1.3");
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, StatusFor("", "1.3"));
}

// With no third word the version is empty, and no space is added after the version label.
TEST_F(DetectionScheme, MissingVersionAndFourthWord) {
    Reply("QUARNELVISK MZK7");
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, StatusFor("MZK7", ""));
    // The status ends in exactly one space: the one before the version.
    const std::string status = scheme.ValuesOf("onStatus")[0].StrValue;
    EXPECT_EQ(status.substr(status.size() - 4), std::string("\xCF\xCE: "));
}

// Words past the third are dropped.
TEST_F(DetectionScheme, FourthWordIsIgnoredAndLineEndsStay) {
    Reply("QUARNELVISK MZK7 1.3 extra words");
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, StatusFor("MZK7", "1.3"));
}

TEST_F(DetectionScheme, LineEndAfterTheVersionStaysInTheStatus) {
    Reply("QUARNELVISK MZK7 1.3\r\n");
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, StatusFor("MZK7", "1.3\r\n"));
}

TEST_F(DetectionScheme, ZeroBytesInTheReplyAreOrdinaryBytes) {
    // The status template marks its literal "%" with zero bytes, so a zero
    // byte in a word shows as "%".
    Reply(std::string("QUARNELVISK M\0K7 1.3", 20));
    // The first word is matched in full, so a zero byte inside it fails the match. Only this reply
    // adds to the count, because the first reply was identified.
    EXPECT_EQ(scheme.ValuesOf("onStatus")[0].StrValue, StatusFor("M%K7", "1.3"));
    Reply(std::string("QUARNEL\0VISK MZK7 1.3", 21));
    EXPECT_EQ(scheme.CountOf("onNotFound"), 1u);
}

}  // namespace
