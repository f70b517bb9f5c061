// The main loop and the event dispatch, with events pushed into SDL's own queue and an
// application that records its hook calls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/files.h"
#include "support/recordingapp.h"
#include "support/xvfb.h"

// After gtest: the X11 headers under it define None, Bool and the like.
#include <SDL_syswm.h>

namespace {

using support::AppSettings;
using support::exact;
using support::RecordingApp;
using Calls = std::vector<std::string>;

// Takes the event by value because SDL_PushEvent wants a non-const pointer; SDL copies it into its
// queue. A failed assertion here returns from this helper alone, so the calling test runs on with
// the failure recorded.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError(); }

void pushKey(Uint8 type, int sym, int mod, Uint16 unicode) {
    SDL_Event e{};
    e.type = type;
    // The state follows the type, so a key event can't contradict itself here, unlike
    // pushJoyButton, which takes both.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    e.key.keysym.unicode = unicode;
    push(e);
}

void pushMotion(Uint16 x, Uint16 y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    // Not what the hook gets: the change comes from the stored positions.
    e.motion.xrel = 7;
    e.motion.yrel = -7;
    push(e);
}

void pushMouseButton(Uint8 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    // A position other than the stored 0, 0, so that MouseButtonsLeaveThePositionAlone would
    // notice if a button event moved the mouse.
    e.button.x = 11;
    e.button.y = 12;
    push(e);
}

void pushJoyAxis(Uint8 which, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = which;
    e.jaxis.axis = axis;
    e.jaxis.value = value;
    push(e);
}

// Type and state are separate arguments so that a test can make them disagree and see which one
// the dispatch obeys.
void pushJoyButton(Uint8 type, Uint8 which, Uint8 button, Uint8 state) {
    SDL_Event e{};
    e.type = type;
    e.jbutton.which = which;
    e.jbutton.button = button;
    e.jbutton.state = state;
    push(e);
}

void pushType(Uint8 type) {
    SDL_Event e{};
    e.type = type;
    // SDL copies a window-system message into its queue; it must have one to copy.
    SDL_SysWMmsg message{};
    if (type == SDL_SYSWMEVENT) {
        e.syswm.msg = &message;
    }
    // The push must happen while message is still in scope, since the event holds just a pointer
    // to it until SDL has made its copy.
    push(e);
}

void pushResize(int w, int h) {
    SDL_Event e{};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = w;
    e.resize.h = h;
    push(e);
}

// Peeking leaves the events where they are, so a test can count them and still dispatch them
// later. The count stops at 16, the size of the buffer.
int queued() {
    SDL_Event events[16];
    return SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

using support::bits;

class MainLoopTest : public testing::Test {
  protected:
    void SetUp() override { support::requireDisplay(); }

    // Opens the window, lets the window system's own start-up events (focus, exposure: no hook
    // takes them) pass, and forgets the calls so far.
    std::unique_ptr<RecordingApp> open(const AppSettings& settings = AppSettings()) {
        auto app = std::make_unique<RecordingApp>(settings);
        app->pollEvents();
        app->calls.clear();
        return app;
    }

    // As a fixture member it is built before SetUp and destroyed after the test body, so it spans
    // the whole life of the application that the test opens.
    support::InTempDir here_;
};

TEST_F(MainLoopTest, KeyStateChangesBeforeTheHookSeesIt) {
    auto app = open();
    pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 'A');
    pushKey(SDL_KEYUP, SDLK_a, KMOD_LSHIFT | KMOD_NUM, 0);
    app->pollEvents();
    // The numbers are symbol, modifiers and character: 'A' is 65, and the release carries
    // KMOD_LSHIFT | KMOD_NUM = 1 + 4096 = 4097.
    EXPECT_EQ(app->calls, (Calls{"onKeyDown 97 1 65 down", "onKeyUp 97 4097 0 up"}));
    EXPECT_FALSE(sdl::SDL::instance().keyboard().isPressed(SDLK_a));
}

TEST_F(MainLoopTest, PollEventsDrainsTheQueue) {
    auto app = open();
    pushKey(SDL_KEYDOWN, SDLK_b, 0, 'b');
    pushKey(SDL_KEYDOWN, SDLK_c, 0, 'c');
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 2);
    app->pollEvents();
    EXPECT_EQ(app->calls,
              (Calls{"onKeyDown 98 0 98 down", "onKeyDown 99 0 99 down", "onMouseDown 2"}));
    EXPECT_EQ(queued(), 0);
    // No release was pushed for b, so its flag has to outlast the poll that set it.
    EXPECT_TRUE(sdl::SDL::instance().keyboard().isPressed(SDLK_b));
}

TEST_F(MainLoopTest, QuitStillDispatchesTheRestOfTheQueueThenRunEnds) {
    AppSettings settings;
    settings.sleep = 1;
    auto app = open(settings);
    // Sets the flag directly, without an event, so that the release queued behind the quit has
    // something to clear. If the dispatch stopped at SDL_QUIT, the key would still be down at the
    // end.
    sdl::SDL::instance().keyboard().press(SDLK_ESCAPE);
    pushType(SDL_QUIT);
    pushKey(SDL_KEYUP, SDLK_ESCAPE, 0, 0);
    app->run();
    // No tick, update or draw after the quit; the wait after the pass still comes.
    EXPECT_EQ(app->calls, (Calls{"init", "onKeyUp 27 0 0 up", "delay 5"}));
    EXPECT_TRUE(app->finished());
    // The count is -1 until the clock's first tick, so this shows that the pass ended before
    // ticking.
    EXPECT_EQ(app->frameCounter().frameCount(), -1);
    EXPECT_FALSE(sdl::SDL::instance().keyboard().isPressed(SDLK_ESCAPE));
}

TEST_F(MainLoopTest, InitEndingTheProgramMeansNoPassAndNoWait) {
    AppSettings settings;
    settings.sleep = 1;
    // With sleep on, a wait would show up as "delay 5" in the calls, so its absence below means
    // something.
    auto app = open(settings);
    app->onCall = [](RecordingApp& a, const std::string& hook) {
        if (hook == "init") {
            a.setFinished();
        }
    };
    app->run();
    EXPECT_EQ(app->calls, (Calls{"init"}));
    // A second run calls init again and returns at once.
    app->run();
    EXPECT_EQ(app->calls, (Calls{"init", "init"}));
}

TEST_F(MainLoopTest, ClockIsResetAfterInit) {
    auto app = open();
    Uint32 initEnd = 0;
    Uint32 updateStart = 0;
    app->onCall = [&](RecordingApp& a, const std::string& hook) {
        if (hook == "init") {
            // Makes init long enough that its time could not be mistaken for the short gap between
            // init and the first update.
            SDL_Delay(300);
            initEnd = SDL_GetTicks();
        }
        if (hook == "update") {
            updateStart = SDL_GetTicks();
            a.setFinished();
        }
    };
    app->run();
    // Exactly init, update and draw: this also ensures that both hooks ran and set their
    // timestamps before these are subtracted.
    ASSERT_EQ(app->calls.size(), 3u);
    // The clock's time runs from a reset no earlier than the end of init, to a tick no later
    // than update: a reset before init would add init's 300 ms.
    EXPECT_LE(std::lround(app->frameCounter().time() * 1000),
              static_cast<long>(updateStart - initEnd));
}

TEST_F(MainLoopTest, UpdateEndingTheProgramStillDraws) {
    auto app = open();
    app->onCall = [](RecordingApp& a, const std::string& hook) {
        if (hook == "update") {
            a.setFinished();
        }
    };
    app->run();
    ASSERT_EQ(app->calls.size(), 3u);
    EXPECT_EQ(app->calls[0], "init");
    // Real time varies from run to run, so the expected text is built from the clock itself. It
    // still holds the value the hooks were given, because the run had a single tick.
    const double time = app->frameCounter().time();
    // The variable clock's first frame lasts 1/30 s; update and draw get the same time.
    EXPECT_EQ(app->calls[1], "update " + exact(time) + " " + exact(1.0 / 30));
    EXPECT_EQ(app->calls[2], "draw " + exact(time));
}

TEST_F(MainLoopTest, FrameRateComesFirstAndEndingThereStillRunsThePass) {
    AppSettings settings;
    settings.fixedFps = 50;  // the fixed clock reports its rate on the first tick
    auto app = open(settings);
    app->onCall = [](RecordingApp& a, const std::string& hook) {
        if (hook == "onFrameRate") {
            a.setFinished();
        }
    };
    app->run();
    // One tick at 50 frames a second gives a duration and a time of 1/50 = 0.02 s. Finishing in
    // the first hook of the pass doesn't cut off update and draw; it prevents the next pass.
    EXPECT_EQ(app->calls, (Calls{"init", "onFrameRate 50", "update 0.02 0.02", "draw 0.02"}));
}

TEST_F(MainLoopTest, PassesUseTheClocksTimeAndFrameDuration) {
    AppSettings settings;
    settings.fixedFps = 50;
    auto app = open(settings);
    int draws = 0;
    app->onCall = [&draws](RecordingApp& a, const std::string& hook) {
        // Finishing in the third draw ends the run before a fourth pass, which gives three updates
        // and three draws.
        if (hook == "draw" && ++draws == 3) {
            a.setFinished();
        }
    };
    app->run();
    // The times are summed step by step, 0.02, 0.04, 0.06, to take the same roundings as a running
    // total. The rate is expected once, on the first tick, and not again in the later passes.
    const double t1 = 1.0 / 50;
    const double t2 = t1 + 1.0 / 50;
    const double t3 = t2 + 1.0 / 50;
    const std::string dt = " " + exact(1.0 / 50);
    EXPECT_EQ(app->calls,
              (Calls{"init", "onFrameRate 50", "update " + exact(t1) + dt, "draw " + exact(t1),
                     "update " + exact(t2) + dt, "draw " + exact(t2), "update " + exact(t3) + dt,
                     "draw " + exact(t3)}));
}

TEST_F(MainLoopTest, MouseMotionMeasuresFromTheStoredPosition) {
    auto app = open();
    pushMotion(100, 50);
    pushMotion(90, 60);
    // Unsigned 16-bit coordinates are widened without sign extension.
    pushMotion(65535, 0);
    app->pollEvents();
    // Position, then change: from the initial 0, 0 to 100, 50; then 90 - 100 = -10 and 60 - 50 =
    // 10; then 65535 - 90 = 65445 and 0 - 60 = -60. With sign extension 65535 would become -1 and
    // its change -91. The 7 and -7 that pushMotion puts in the event must not appear.
    EXPECT_EQ(app->calls, (Calls{"onMouseMove 100 50 100 50", "onMouseMove 90 60 -10 10",
                                 "onMouseMove 65535 0 65445 -60"}));
    EXPECT_EQ(app->mouseX(), 65535);
    EXPECT_EQ(app->mouseY(), 0);
    // The previous position is the one before the last motion, not the one before the whole poll.
    EXPECT_EQ(app->previousMouseX(), 90);
    EXPECT_EQ(app->previousMouseY(), 60);
}

TEST_F(MainLoopTest, MouseButtonsLeaveThePositionAlone) {
    auto app = open();
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 1);
    pushMouseButton(SDL_MOUSEBUTTONUP, 3);
    app->pollEvents();
    EXPECT_EQ(app->calls, (Calls{"onMouseDown 1", "onMouseUp 3"}));
    EXPECT_EQ(app->mouseX(), 0);
    EXPECT_EQ(app->mouseY(), 0);
    EXPECT_EQ(app->previousMouseX(), 0);
    EXPECT_EQ(app->previousMouseY(), 0);
}

class JoystickLoopTest : public MainLoopTest {
  protected:
    // The variable has to be in place before open(), because SDL reads it when its joystick
    // subsystem starts.
    void SetUp() override {
        MainLoopTest::SetUp();
        // SDL opens /dev/null as a joystick with two axes and two buttons.
        ::setenv("SDL_JOYSTICK_DEVICE", "/dev/null", 1);
    }
};

TEST_F(JoystickLoopTest, AxisValuesAreScaledBy32767) {
    auto app = open();
    sdl::SDLJoystick& joystick = sdl::SDL::instance().joystick(0);
    // Comparing bits catches a negative zero and a last-digit error. The lowest value goes
    // slightly past -1, since -32768 / 32767 is not clamped. Dividing by 32768 instead would turn
    // 16384 into exactly 0.5, which is 0x3F000000 and not the bits listed.
    const struct {
        Sint16 value;
        std::uint32_t bits;  // of the float stored
    } cases[] = {
        {-32768, 0xBF800100u},                        // -1.0000305
        {0, 0x00000000u},      {32767, 0x3F800000u},  // 1.0
        {16384, 0x3F000100u},                         // 0.50001526
        {-1, 0xB8000100u},                            // -3.0518510e-5
    };
    for (const auto& c : cases) {
        pushJoyAxis(0, 1, c.value);
        app->pollEvents();
        EXPECT_EQ(bits(joystick.axis(1)), c.bits) << c.value;
    }
    EXPECT_EQ(bits(joystick.axis(0)), 0u);
    // Axis events change the stored state and reach no hook, so an application has to read the
    // joystick itself.
    EXPECT_TRUE(app->calls.empty());
}

TEST_F(JoystickLoopTest, ButtonIsPressedExactlyWhenTheStateIsPressed) {
    auto app = open();
    sdl::SDLJoystick& joystick = sdl::SDL::instance().joystick(0);
    pushJoyButton(SDL_JOYBUTTONDOWN, 0, 1, SDL_PRESSED);
    app->pollEvents();
    EXPECT_TRUE(joystick.button(1));
    EXPECT_FALSE(joystick.button(0));
    pushJoyButton(SDL_JOYBUTTONUP, 0, 1, SDL_RELEASED);
    app->pollEvents();
    EXPECT_FALSE(joystick.button(1));
    // The state decides, not the event type.
    pushJoyButton(SDL_JOYBUTTONUP, 0, 0, SDL_PRESSED);
    app->pollEvents();
    EXPECT_TRUE(joystick.button(0));
    EXPECT_TRUE(app->calls.empty());
}

TEST_F(JoystickLoopTest, EventForAJoystickNotOpenedLeavesThroughTheState) {
    auto app = open();
    pushJoyAxis(3, 0, 100);
    // The error passes through the dispatch to whoever called pollEvents, so it isn't swallowed
    // there.
    EXPECT_THROW(app->pollEvents(), sdl::SDLError);
}

TEST_F(MainLoopTest, ResizeStoresTheSizeBeforeTheHook) {
    auto app = open();
    // Kept to show afterwards that the resize neither replaced nor resized the surface. From then
    // on the application's size, 800 by 600, differs from that of its screen, which is still 320
    // wide.
    SDL_Surface* before = app->screen();
    pushResize(800, 600);
    app->pollEvents();
    EXPECT_EQ(app->calls, (Calls{"onResize 800 600 stored 800 600"}));
    EXPECT_EQ(app->width(), 800);
    EXPECT_EQ(app->height(), 600);
    // No new video mode.
    EXPECT_EQ(SDL_GetVideoSurface(), before);
    EXPECT_EQ(before->w, 320);
}

TEST_F(MainLoopTest, OtherEventsAreIgnored) {
    auto app = open();
    for (int type :
         std::initializer_list<int>{SDL_ACTIVEEVENT, SDL_JOYBALLMOTION, SDL_JOYHATMOTION,
                                    SDL_SYSWMEVENT, SDL_EVENT_RESERVEDA, SDL_EVENT_RESERVEDB,
                                    SDL_VIDEOEXPOSE, SDL_USEREVENT, SDL_USEREVENT + 5}) {
        pushType(static_cast<Uint8>(type));
    }
    app->pollEvents();
    EXPECT_TRUE(app->calls.empty());
    EXPECT_FALSE(app->finished());
    // pushType leaves the rest of the event zero, so an event mistaken for a resize would have
    // stored a width of 0.
    EXPECT_EQ(app->width(), 320);
    EXPECT_EQ(app->mouseX(), 0);
}

TEST_F(MainLoopTest, PositiveSleepWaitsFiveMillisecondsAfterEveryPass) {
    // The setting acts as a switch, not as a length: 1 and 1000 both give the same 5 ms wait,
    // while zero and negative values give none.
    const struct {
        int sleep;
        bool waits;
    } cases[] = {{1, true}, {1000, true}, {0, false}, {-3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sleep);
        AppSettings settings;
        settings.sleep = c.sleep;
        auto app = open(settings);
        int draws = 0;
        app->onCall = [&draws](RecordingApp& a, const std::string& hook) {
            if (hook == "draw" && ++draws == 3) {
                a.setFinished();
            }
        };
        app->run();
        Calls waits;
        for (std::size_t i = 0; i < app->calls.size(); ++i) {
            // rfind with position 0 is a prefix test. The run records init first, so a delay has a
            // call before it, and that call must be the pass's draw.
            if (app->calls[i].rfind("delay", 0) == 0) {
                waits.push_back(app->calls[i]);
                EXPECT_EQ(app->calls[i - 1].rfind("draw", 0), 0u) << i;
            }
        }
        // Three draws, three waits: the pass in which the application finishes waits too.
        EXPECT_EQ(waits, c.waits ? Calls(3, "delay 5") : Calls());
    }
}

TEST_F(MainLoopTest, FrameWithoutEventsLeavesTheQueueButStillRunsThePass) {
    auto app = open();
    pushKey(SDL_KEYDOWN, SDLK_d, 0, 'd');
    app->frame(false);
    ASSERT_EQ(app->calls.size(), 2u);
    // The text after the prefix holds measured time, so it is not compared. There is no "init"
    // either: frame() runs one pass without it.
    EXPECT_EQ(app->calls[0].rfind("update ", 0), 0u);
    EXPECT_EQ(app->calls[1].rfind("draw ", 0), 0u);
    EXPECT_EQ(queued(), 1);
    app->calls.clear();
    app->frame(true);
    // The key event left over from the first frame now comes before update and draw.
    ASSERT_EQ(app->calls.size(), 3u);
    EXPECT_EQ(app->calls[0], "onKeyDown 100 0 100 down");
}

TEST_F(MainLoopTest, FrameOfAFinishedApplicationDoesNothing) {
    auto app = open();
    app->setFinished();
    app->frame(false);
    EXPECT_TRUE(app->calls.empty());
    // Still -1: a finished application's frame doesn't even tick the clock.
    EXPECT_EQ(app->frameCounter().frameCount(), -1);
}

}  // namespace
