// The hot keys bring the window forward with the keyboard, pressed through
// the X server while another program has the focus and the pointer: with no
// window manager, where the X server moves the focus, and under one, which
// is asked to.
#include "X11WindowFixture.h"

#include "GlobalHotKeys.h"
#include "WindowActivation.h"

#include <QClipboard>

#include <functional>

using namespace vocab;
using namespace vocab::test;

namespace {

constexpr xcb_keysym_t ControlL = 0xffe3, ShiftL = 0xffe1;

class HotKeyFocusX11 : public X11DesktopFixture {
protected:
    void SetUp() override
    {
        X11DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeOptions("[options]\r\nCtrlCC=1\r\nCtrlShiftZ=1\r\n");
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(form->HotKeyOn(HotKeyCtrlShiftZ) && form->HotKeyOn(HotKeyCtrlCC));
        ASSERT_NE(HotKeyKeycode(form.get(), HotKeyCtrlShiftZ), 0) << "the chord is grabbed";
        other = x.otherWindow(OtherWindow.x(), OtherWindow.y(), OtherWindow.width(), OtherWindow.height());
    }

    // The other program takes the keyboard, and the pointer rests over it.
    void focusOtherProgram()
    {
        x.movePointer(OtherWindow.x() + 130, OtherWindow.y() + 110);
        // The window's last event (the pointer leaving it) is older than
        // the other program's focus, as it is when the user has worked there.
        const xcb_timestamp_t left = x.serverTime();
        ASSERT_TRUE(QTest::qWaitFor([&] { return x.serverTime() > left; }, 10000));
        // A window manager may still be finishing the last activation of
        // ours and hand the focus back once more: the other program takes
        // it again until it keeps it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (x.focus() != other)
                    x.focusOtherWindow();
                return x.focus() == other && !QApplication::activeWindow();
            },
            10000))
            << "the other program has the keyboard";
    }

    // The chord as a hand presses it: the keys are let go only once the
    // window has answered (or failed to), so the window learns nothing from
    // their release first; a user's release comes long after the press.
    bool pressAndAwait(xcb_keysym_t letter, const std::function<bool()> &answered)
    {
        const xcb_keycode_t keys[] = {x.keycode(ControlL), x.keycode(ShiftL), x.keycode(letter)};
        for (const xcb_keycode_t k : keys)
            x.key(k, true);
        const bool ok = QTest::qWaitFor(answered, 10000);
        for (int i = 2; i >= 0; --i)
            x.key(keys[i], false);
        return ok;
    }

    bool formFocused() const
    {
        return formHasXFocus() && QApplication::activeWindow() == form.get()
            && (QApplication::focusWidget() == edit() || QApplication::focusWidget() == form->ComboBox1);
    }

    xcb_window_t other = XCB_NONE;
};

} // namespace

TEST_P(HotKeyFocusX11, EveryPressOfTheHotKeysGivesTheWindowTheKeyboardFromAnotherProgram)
{
    int focused = 0;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(focusOtherProgram());
        if (pressAndAwait('z', [&] { return formFocused(); }))
            ++focused;
    }
    EXPECT_EQ(focused, 10) << "Ctrl+Shift+Z";

    // The word hot key brings the window forward too, with the word looked up.
    QGuiApplication::clipboard()->setText(u"кот"_qs);
    focused = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(focusOtherProgram());
        clearBox();
        if (pressAndAwait('c', [&] { return formFocused() && edit()->text() == u"кот"_qs; }))
            ++focused;
    }
    EXPECT_EQ(focused, 4) << "Ctrl+Shift+C";
    EXPECT_EQ(selectedHeadword(), u"КОТ"_qs);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Desktops, HotKeyFocusX11, ::testing::Values(Desktop::NoWindowManager, Desktop::Openbox),
                         desktopName);
