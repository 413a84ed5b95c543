/*
 * Pins the rules of the notification bus: how listeners are matched, in which order they run and
 * which list a send uses when a listener changes it. Recorder objects write into a shared log, so
 * many tests compare that log as a whole, order included. Instance returns the bus of the running
 * application, so a driver must exist first and the listeners end with it. Numeric ids and text
 * keys are kept apart.
 */
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"

#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A listener object as a screen is one: it records what it heard under its own name.
class Recorder {
public:
    // The log is held by reference and must outlive the recorder. Sharing one log among recorders
    // is what makes the call order visible.
    Recorder(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    // Writes both names, so a send to id 50001 gives a:50001, while a text send gives 0 followed
    // by its key.
    void HandleNoti(const Notification& n) { m_Log.push_back(m_Name + ":" + std::to_string(n.name) + n.name2); }
    void Other(const Notification&) { m_Log.push_back(m_Name + ":other"); }
    // Builds a new delegate on each call. Removal still works, because delegates on the same
    // object and method compare equal.
    NotificationDelegate Listener() { return NotificationDelegate::Of(this, &Recorder::HandleNoti); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// Each test runs its own application, so it starts with an empty bus.
class BusTest : public ::testing::Test {
protected:
    static NotificationController& Bus() { return NotificationController::Instance(); }

    engine::testing::Driver driver;

    static constexpr std::uint32_t kId = 50001;
    static constexpr std::uint32_t kOther = 50002;
    std::vector<std::string> m_Log;
};

TEST_F(BusTest, SendWithoutListenersDoesNothing)
{
    EXPECT_FALSE(Bus().HasEventListener(kId));
    Bus().SendNotification(kId, {std::string("payload")});
    // Removing from an id without an entry must do nothing, and neither the send nor the removal
    // may create one.
    Bus().RemoveEventListener(kId, NotificationDelegate([](const Notification&) {}));
    EXPECT_FALSE(Bus().HasEventListener(kId));
}

TEST_F(BusTest, ListenersAreRemovedByIdentity)
{
    Recorder a("a", m_Log);
    Recorder b("b", m_Log);
    Bus().RegisterNotify(kId, a.Listener());
    Bus().RegisterNotify(kId, b.Listener());
    Bus().RegisterNotify(kId, a.Listener()); // the same listener twice is called twice
    Bus().SendNotification(kId);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a:50001", "b:50001", "a:50001"}));

    m_Log.clear();
    Bus().RemoveEventListener(kId, NotificationDelegate::Of(&a, &Recorder::HandleNoti)); // an equal one, built anew
    Bus().SendNotification(kId);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a:50001", "b:50001"})); // the last equal pair went

    m_Log.clear();
    // Object and method must both match: the same recorder with another method does not count as
    // the registered listener.
    Bus().RemoveEventListener(kId, NotificationDelegate::Of(&a, &Recorder::Other)); // not registered
    Bus().RemoveEventListener(kOther, a.Listener());                                // id without entry
    Bus().SendNotification(kId);
    EXPECT_EQ(m_Log.size(), 2u);

    // One removal takes one registration. Of the two made for a, the first removal above took one,
    // so this call takes the last.
    Bus().RemoveEventListener(kId, a.Listener());
    Bus().RemoveEventListener(kId, b.Listener());
    EXPECT_FALSE(Bus().HasEventListener(kId)); // the last listener takes the id with it
}

TEST_F(BusTest, ASendCallsTheListItTookAtItsStart)
{
    Recorder late("late", m_Log);
    Recorder victim("victim", m_Log);
    // Declared apart from its assignment, so that the lambda can capture it by reference and hand
    // the same delegate to RemoveEventListener.
    NotificationDelegate self;
    // The first listener removes itself and the victim and adds a late listener during the send.
    self = NotificationDelegate([&](const Notification&) {
        m_Log.push_back("self");
        Bus().RemoveEventListener(kId, self);
        Bus().RemoveEventListener(kId, victim.Listener());
        Bus().RegisterNotify(kId, late.Listener());
    });
    Bus().RegisterNotify(kId, self);
    Bus().RegisterNotify(kId, victim.Listener());

    // The send works through self and victim as they stood at the call, so changes made meanwhile
    // neither skip nor add a listener. An object may therefore be called once more after its
    // removal.
    Bus().SendNotification(kId);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"self", "victim:50001"})); // removed ones still ran

    m_Log.clear();
    Bus().SendNotification(kId);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"late:50001"})); // the added one runs from the next send
}

TEST_F(BusTest, NestedSendsKeepTheirOwnLists)
{
    Recorder inner("inner", m_Log);
    // The listener sends the id it listens to, so without this flag it would recurse without end.
    bool nested = false;
    Bus().RegisterNotify(kId, NotificationDelegate([&](const Notification&) {
                             m_Log.push_back("outer");
                             if (!nested) {
                                 nested = true;
                                 Bus().RegisterNotify(kId, inner.Listener());
                                 Bus().SendNotification(kId); // this send already sees the new listener
                             }
                         }));
    Bus().SendNotification(kId);
    // The first outer comes from the first send; the nested send then calls outer and inner from
    // its own list of two. The first send still has its list of one, so inner is heard only once.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"outer", "outer", "inner:50001"}));
}

TEST_F(BusTest, AThrowingListenerEndsTheSend)
{
    Recorder after("after", m_Log);
    Bus().RegisterNotify(kId, NotificationDelegate([](const Notification&) { throw std::runtime_error("boom"); }));
    Bus().RegisterNotify(kId, after.Listener());
    // The exception reaches the sender, and listeners registered after the throwing one are not
    // called.
    EXPECT_THROW(Bus().SendNotification(kId), std::runtime_error);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(BusTest, PayloadsAndArguments)
{
    struct RewardArgs : NotiEventArgs {
        int floor = 0;
    };
    std::vector<Notification> heard;
    // Keeps a copy of each notification, so the contents can be examined after the send has
    // returned.
    Bus().RegisterNotify(kId, NotificationDelegate([&heard](const Notification& n) { heard.push_back(n); }));

    Bus().SendNotification(kId, {std::string("99991,20"), 3});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].sender);
    EXPECT_EQ(heard[0].name, kId);
    EXPECT_EQ(heard[0].name2, "");
    EXPECT_EQ(std::any_cast<int>(heard[0].param[1]), 3);
    EXPECT_EQ(&heard[0].Args(), &NotiEventArgs::Empty()); // first element is not an argument object

    engine::GameObject& button = engine::GameObject::Create("BtnClose");
    auto args = std::make_shared<RewardArgs>();
    args->floor = 7;
    args->ParamArray = {std::string("x")};
    Bus().SendNotification(kId, &button, args);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].sender.Get(), &button);
    // The argument object travels as the only payload element, which is where Args() looks for it.
    ASSERT_EQ(heard[1].param.size(), 1u);
    // A reference cast throws on a mismatch, so this also proves that the derived object arrived
    // whole and not cut down to its base.
    EXPECT_EQ(dynamic_cast<const RewardArgs&>(heard[1].Args()).floor, 7);
    EXPECT_EQ(heard[1].Args().ParamArray.size(), 1u);

    Bus().SendNotification(kId, std::vector<std::any>{});
    // Without a first element Args() falls back to the shared empty object, so a listener may call
    // it on any payload.
    EXPECT_EQ(&heard[2].Args(), &NotiEventArgs::Empty());
}

TEST_F(BusTest, SharedValueReachesBothNames)
{
    Recorder gift("gift", m_Log);
    Recorder setting("setting", m_Log);
    Bus().RegisterNotify(NotifyConst::LevelFailGiftBox, gift.Listener());
    Bus().RegisterNotify(NotifyConst::RedPointOpenSetting, setting.Listener());
    // Both constants have the value 125, so a send under either name calls the listeners of both.
    // A handler has to cope with the other name's notifications.
    Bus().SendNotification(125u);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"gift:125", "setting:125"}));
}

TEST_F(BusTest, TextKeysHaveTheirOwnMap)
{
    Recorder item("panel", m_Log);
    Bus().RegisterNotify(std::string_view("ClimbingTowerItem"), item.Listener());
    EXPECT_TRUE(Bus().HasEventListener(std::string_view("ClimbingTowerItem")));
    // A text send carries the numeric name 0, yet registering a text key does not make id 0 known.
    EXPECT_FALSE(Bus().HasEventListener(0u));
    Bus().SendNotification(std::string_view("ClimbingTowerItem"), {std::string("1,2"), 5, 1});
    EXPECT_EQ(m_Log, (std::vector<std::string>{"panel:0ClimbingTowerItem"}));
    Bus().RemoveEventListener(std::string_view("ClimbingTowerItem"), item.Listener());
    EXPECT_FALSE(Bus().HasEventListener(std::string_view("ClimbingTowerItem")));
}

TEST_F(BusTest, AListenerOnAFreedComponentIsQuiet)
{
    struct Screen : engine::Component {
        int heard = 0;
        void HandleNoti(const Notification&) { ++heard; }
    };
    Screen& screen = engine::GameObject::Create("Screen").AddComponent<Screen>();
    Bus().RegisterNotify(kId, NotificationDelegate::Of(&screen, &Screen::HandleNoti));
    Bus().SendNotification(kId);
    EXPECT_EQ(screen.heard, 1);
    engine::Destroy(screen.GetGameObject());
    // The component is gone after this step, so the reference to it must not be used any more.
    // That is why the test ends with the send and does not read the counter again.
    driver.Step();
    Bus().SendNotification(kId); // the freed screen is not called
}

TEST(NotificationBus, OneBusPerApplicationEndingWithIt)
{
    auto held = std::make_shared<int>(0);
    // Watches the counter without keeping it alive. The strong pointer is moved into the lambda,
    // so once the block ends, expiry shows that the bus has released its listener.
    const std::weak_ptr<int> watch = held;
    {
        engine::testing::Driver driver;
        NotificationController& bus = NotificationController::Instance();
        EXPECT_EQ(&bus, &NotificationController::Instance());
        bus.RegisterNotify(NotifyConst::RefreshShop,
                           NotificationDelegate([held = std::move(held)](const Notification&) { ++*held; }));
        bus.SendNotification(NotifyConst::RefreshShop);
        EXPECT_EQ(*watch.lock(), 1);
    }
    // The listener went with its application; the next one starts with an empty bus.
    EXPECT_TRUE(watch.expired());
    engine::testing::Driver next;
    EXPECT_FALSE(NotificationController::Instance().HasEventListener(NotifyConst::RefreshShop));
}

} // namespace
