// Nested scheme containers: permanent and temporary instances, the
// boundary's points, self-deletion and start-up of late instances.
#include <gtest/gtest.h>

#include "runtime/zelEditMultiEx.h"
#include "runtime/zelMultiBase.h"
#include "runtime/zelMultiElementEx.h"
#include "tests/unit/testSupport.h"

namespace {

// Counters that the test scheme's constructor, destructor and start-up hook update; SetUp sets
// them back to zero so each test counts only its own instances.
int schemesAlive = 0;
int schemesDestroyed = 0;
int startupRuns = 0;
// Inward event 1 of every instance lands here, and outlives the instances.
std::vector<TRecorder::TEntry> notifiedLog;

// An inner element: counts its calls, answers the count, fires outward.
struct TTally {
    int32_t count = 0;
    TPointLink onCounted;
    TPointLink Outside;  // data point read from the outer scheme
    TData lastOutside;
    void doCount(TData& d, uint16_t) {
        ++count;
        TData t;
        // The read goes through the boundary to the container's inward data 0; the result is kept
        // so tests can see what came in, or the null fallback when nothing answers.
        lastOutside = ReadData(t, Outside, nullptr);
        // onCounted is linked to the boundary's outward event 0, so the container's onEvent[0]
        // receives the new count.
        ForwardInt(d, onCounted, count);
    }
    void getCount(TData& r, uint16_t) { SetInt(r, count); }
};

// The inner scheme: inward events 0 (count) and 1 (notify), outward data 0
// (the count) and 1 (unlinked), outward event 0 (the new count), inward
// data 0.
class TTestScheme : public TClassMultiBase {
public:
    TTally* Tally;
    TRecorder* Notified;

    // Wires the boundary's arrays to the tally and the recorder: inward event 0 counts, inward
    // event 1 logs, outward data 0 answers the count, and OutData[1] stays unlinked for the
    // default test.
    TTestScheme(TZelMultiElementEx* container, void* owner, void* parent) : TClassMultiBase(container, owner, parent) {
        ++schemesAlive;
        auto* boundary = new TZelEditMultiEx();
        boundary->InEvents.resize(2);
        boundary->OutData.resize(2);
        Tally = new TTally();
        Notified = new TRecorder("notified", &notifiedLog);
        // The hook runs at the program's start-up run, or at once for an instance made after that
        // run, as LateInstancesRunTheirStartupAtOnce shows.
        AddStartup([](void*) { ++startupRuns; }, this);
        Boundary = boundary;
        boundary->Scheme = this;
        boundary->Container = container;
        boundary->InEvents[0] = MakeLink<&TTally::doCount>(0, Tally);
        boundary->InEvents[1] = Notified->Link();
        boundary->OutData[0] = MakeLink<&TTally::getCount>(0, Tally);
        Tally->onCounted = MakeLink<&TZelEditMultiEx::doEvent>(0, boundary);
        Tally->Outside = MakeLink<&TZelEditMultiEx::getData>(0, boundary);
    }
    // Deletes everything the constructor made, the boundary included; the counters let tests check
    // that each instance is destroyed exactly once.
    ~TTestScheme() override {
        delete Notified;
        delete Tally;
        delete Boundary;
        --schemesAlive;
        ++schemesDestroyed;
    }
};

// The creator the container calls for each instance; it returns only the boundary, and the scheme
// stays reachable as Boundary->Scheme. The constructor takes owner before parent, so the two are
// passed swapped.
TZelEditMultiEx* CreateTestScheme(TZelMultiElementEx* container, void* parent, void* owner) {
    return (new TTestScheme(container, owner, parent))->Boundary;
}

// Recovers the test scheme from a boundary through the Scheme pointer the constructor set.
TTestScheme& SchemeOf(TZelEditMultiEx* boundary) { return *static_cast<TTestScheme*>(boundary->Scheme); }

struct ContainerTest : ::testing::Test {
    void SetUp() override {
        schemesAlive = schemesDestroyed = startupRuns = 0;
        notifiedLog.clear();
        // Start-up state is global, so it is reset before and after each test to keep one test's
        // run from counting in the next.
        ResetStartup();
    }
    void TearDown() override { ResetStartup(); }
};

TEST_F(ContainerTest, ModeZeroBuildsOnePermanentInstanceThatKeepsState) {
    DispatchOn on;
    TZelMultiElementEx container(nullptr);
    container.onEvent.resize(1);
    container.InData.resize(1);
    TRecorder outward;
    container.onEvent[0] = outward.Link();
    // In mode zero SetCreator builds the one instance at once.
    container.SetCreator(CreateTestScheme);
    ASSERT_EQ(schemesAlive, 1);
    ASSERT_EQ(container.Instances.size(), 1u);
    EXPECT_EQ(container.Current, container.Instances[0]);

    TData d;
    container.doWork(d, 0);
    container.doWork(d, 0);
    EXPECT_EQ(schemesAlive, 1);
    ASSERT_EQ(outward.Count(), 2u);
    // The second call answers 2 because the permanent instance keeps its tally between calls.
    EXPECT_EQ(outward.Value(1).IntValue, 2);
    TData r;
    container.getValue(r, 0);
    EXPECT_EQ(r.IntValue, 2);
}

TEST_F(ContainerTest, OtherModesBuildATemporaryInstancePerAccess) {
    DispatchOn on;
    TZelMultiElementEx container(nullptr);
    container.Mode = TZelMultiElementEx::InstancePerAccess;
    container.onEvent.resize(1);
    TRecorder outward;
    container.onEvent[0] = outward.Link();
    // In this mode SetCreator builds nothing; each doWork or getValue makes an instance, uses it
    // and destroys it.
    container.SetCreator(CreateTestScheme);
    EXPECT_EQ(schemesAlive, 0);
    EXPECT_TRUE(container.Instances.empty());
    TData d;
    container.doWork(d, 0);
    container.doWork(d, 0);
    ASSERT_EQ(outward.Count(), 2u);
    EXPECT_EQ(outward.Value(1).IntValue, 1);  // no state survives
    EXPECT_EQ(schemesAlive, 0);
    EXPECT_EQ(schemesDestroyed, 2);
    TData r;
    container.getValue(r, 0);
    // getValue also runs on a fresh instance, so the count is 0 and a third scheme is destroyed.
    EXPECT_EQ(r.IntValue, 0);
    EXPECT_EQ(schemesDestroyed, 3);
}

TEST_F(ContainerTest, UnlinkedOutwardDataLetsTheReaderUseItsDefault) {
    DispatchOn on;
    TZelMultiElementEx container(nullptr);
    container.SetCreator(CreateTestScheme);
    // Index 1 exists in OutData but is unlinked, and index 9 lies past both entries; in either
    // case the reader keeps its default.
    const TPointLink unlinkedInside = MakeLink<&TZelMultiElementEx::getValue>(1, &container);
    const TPointLink beyondTheArray = MakeLink<&TZelMultiElementEx::getValue>(9, &container);
    TData incoming;
    EXPECT_EQ(ReadInteger(incoming, unlinkedInside, 42), 42);
    EXPECT_EQ(ReadString(incoming, beyondTheArray, "dflt"), "dflt");
}

TEST_F(ContainerTest, InwardDataReachesTheOuterScheme) {
    DispatchOn on;
    TZelMultiElementEx container(nullptr);
    container.onEvent.resize(1);
    container.InData.resize(1);
    struct TOuter {
        void getText(TData& r, uint16_t) { SetStr(r, "outer"); }
    } outer;
    container.InData[0] = MakeLink<&TOuter::getText>(0, &outer);
    container.SetCreator(CreateTestScheme);
    TData d;
    container.doWork(d, 0);
    // The tally's read passes through its boundary to the container's InData[0], which answers
    // from the outer object.
    EXPECT_EQ(SchemeOf(container.Current).Tally->lastOutside.StrValue, "outer");
}

// The outer scheme's reaction to the outward event: delete instance 0.
struct TDeleter {
    TZelMultiElementEx* container;
    void doDelete(TData&, uint16_t) {
        TData which = MakeInt(0);
        container->DeleteInstance(which, 1);
    }
};

TEST_F(ContainerTest, SelfDeletionIsRefusedWithAMessage) {
    DispatchOn on;
    MessageCapture boxes;
    TZelMultiElementEx container(nullptr);
    container.onEvent.resize(1);
    TDeleter deleter{&container};
    container.onEvent[0] = MakeLink<&TDeleter::doDelete>(0, &deleter);
    container.SetCreator(CreateTestScheme);
    TData d;
    // The deleter runs inside the instance's own outward event, so the delete is asked for while
    // that instance is running; it is refused with a message box and the instance survives with a
    // count of 1.
    container.doWork(d, 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Self destruction is not allowed !!!");
    EXPECT_EQ(boxes.captions[0], "String-Debug");
    EXPECT_EQ(schemesAlive, 1);
    ASSERT_NE(container.Current, nullptr);
    EXPECT_EQ(SchemeOf(container.Current).Tally->count, 1);

    // Outside of a running call the same request goes through, notifying
    // the instance first.
    TData which = MakeInt(0);
    // No chain is running now, so the delete goes through; the instance first gets inward event 1,
    // logged with value 0.
    container.DeleteInstance(which, 1);
    ASSERT_EQ(notifiedLog.size(), 1u);
    EXPECT_EQ(notifiedLog[0].value.IntValue, 0);
    EXPECT_EQ(schemesAlive, 0);
    EXPECT_EQ(container.Current, nullptr);
    EXPECT_TRUE(container.Instances.empty());
    TData outside = MakeInt(5);
    container.DeleteInstance(outside, 0);  // out of range: ignored
    EXPECT_EQ(schemesDestroyed, 1);
}

// Programs wait on Running before they destroy a network that another
// thread may still be in.
struct TRunningProbe {
    TZelMultiElementEx* container;
    bool seen = false;
    // Records Running from inside the outward event, while the chain has not yet left the
    // instance.
    void doLook(TData&, uint16_t) { seen = container->Running(); }
};

TEST_F(ContainerTest, RunningWhileAChainIsInAnInstanceAndItsOutwardEvents) {
    DispatchOn on;
    TZelMultiElementEx container(nullptr);
    container.onEvent.resize(1);
    TRunningProbe probe{&container};
    container.onEvent[0] = MakeLink<&TRunningProbe::doLook>(0, &probe);
    EXPECT_FALSE(container.Running()) << "no instance yet";
    container.SetCreator(CreateTestScheme);
    EXPECT_FALSE(container.Running());
    TData d;
    container.doWork(d, 0);
    EXPECT_TRUE(probe.seen) << "the outward event is part of the running chain";
    EXPECT_FALSE(container.Running()) << "the chain has returned";
}

TEST_F(ContainerTest, LateInstancesRunTheirStartupAtOnce) {
    DispatchOn on;
    {
        TZelMultiElementEx early(nullptr);
        early.SetCreator(CreateTestScheme);
        EXPECT_EQ(startupRuns, 0);  // left to the program's start-up run
        RunStartup();
        EXPECT_EQ(startupRuns, 1);
    }
    TZelMultiElementEx late(nullptr);
    late.SetCreator(CreateTestScheme);
    // The start-up run has already happened, so the late instance runs its hook while SetCreator
    // builds it, which makes a second run.
    EXPECT_EQ(startupRuns, 2);
    EXPECT_TRUE(StartupDone);
}

TEST_F(ContainerTest, DestructionDestroysTheSchemeOnceWithoutNotifying) {
    DispatchOn on;
    {
        TZelMultiElementEx container(nullptr);
        container.SetCreator(CreateTestScheme);
    }
    // Destroying the container deletes its instance without sending inward event 1, so nothing is
    // logged.
    EXPECT_TRUE(notifiedLog.empty());
    EXPECT_EQ(schemesDestroyed, 1);
    EXPECT_EQ(schemesAlive, 0);
}

TEST_F(ContainerTest, BoundaryIgnoresNumbersBeyondItsArrays) {
    DispatchOn on;
    TZelMultiElementEx container(nullptr);
    container.SetCreator(CreateTestScheme);  // no outward events, no inward data
    TData d;
    // With no onEvent entries, the tally's outward event is dropped; doWork with event 7 is
    // ignored, so the count stays at 1.
    container.doWork(d, 0);  // the tally's outward event has nowhere to go
    container.doWork(d, 7);
    EXPECT_EQ(SchemeOf(container.Current).Tally->count, 1);
    // The unanswered inward read falls back to the (null) incoming value.
    EXPECT_EQ(SchemeOf(container.Current).Tally->lastOutside.DataType, TypeNull);
}

}  // namespace
