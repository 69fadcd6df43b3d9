// SPDX-License-Identifier: GPL-3.0-or-later
// The computer keyboard, the V-Piano, the piano bar and the joystick window, played as a user plays them,
// checked by what the Virtual 01W receives.
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "perform/mouse_keyboard.h"
#include "session/drum_kits.h"
#include "ui/app/bank_panel.h"
#include "ui/app/gui_setup.h"
#include "ui/perform/performance_windows.h"
#include "ui/test_app.h"

namespace quillon {

namespace {

using Messages = std::vector<Bytes>;

// What the instrument took since `from` messages.
Messages playedSince(App& app, std::size_t from) {
    return app.device->withInstrument([from](Virtual01W& v) {
        const auto& all = v.memory().channelMessages;
        return Messages(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    });
}

std::size_t playedSoFar(App& app) {
    return app.device->withInstrument([](Virtual01W& v) { return v.memory().channelMessages.size(); });
}

// A key as the keyboard sends it, through the application and so through its event filters.
void key(QWidget* target, QEvent::Type type, int code, const QString& text,
         Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QKeyEvent event(type, code, modifiers, text, autoRepeat);
    QApplication::sendEvent(target, &event);
}

// Plays a sequence of keys: "+x" x goes down, "-x" comes up, "+x~" a repeat of a held x, "+k*" the numeric
// pad's *, "+^c" Ctrl+C, "_" the space bar, and "!" the program losing the keyboard to another one.
void typeKeys(QWidget* w, const char* sequence) {
    for (const QString& token : QString::fromLatin1(sequence).split(QLatin1Char(' '))) {
        if (token == QStringLiteral("!")) {
            QEvent deactivate(QEvent::ApplicationDeactivate);
            QApplication::sendEvent(qApp, &deactivate);
            continue;
        }
        QString k = token.mid(1);
        Qt::KeyboardModifiers modifiers;
        if (k.startsWith(QLatin1Char('k')) && k.size() > 1) {
            modifiers |= Qt::KeypadModifier;
            k.remove(0, 1);
        } else if (k.startsWith(QLatin1Char('^'))) {
            modifiers |= Qt::ControlModifier;
            k.remove(0, 1);
        }
        const bool repeat = k.endsWith(QLatin1Char('~'));
        const QChar c = k.at(0) == QLatin1Char('_') ? QLatin1Char(' ') : k.at(0);
        key(w, token.startsWith(QLatin1Char('+')) ? QEvent::KeyPress : QEvent::KeyRelease,
            c.toUpper().unicode(), QString(c), modifiers, repeat);
    }
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The widget that takes the keys: `w` with the focus, its window active.
QWidget* focused(QWidget* w) {
    w->window()->show();
    w->window()->activateWindow();
    w->setFocus();
    QApplication::setActiveWindow(w->window());
    return w;
}

} // namespace

class PerformanceWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void computerKeyboardPlaysFromTheMainWindow();
    void numericPadStepsForEveryKeyboard();
    void typingIntoATextFieldPlaysNothing();
    void vPianoClicksAndDrags();
    void pianoBarDragReleasesOnMouseUp();
    void joystickPadDragSendsControllers();
    void noneControllerSendsNothingAndIsKept();
    void pcJoystickPlaysThroughItsDevice();
    void pcJoystickMissingLeavesItOff();
    void pcJoystickOfThisMachineOpensOrSaysWhy();
    void bendAndPressureSpringBackOnEveryRelease();
    void vPianoVelocitySliderSetsItsOwnKeys();
    void vPianoBroughtForwardKeepsTheOctave();
    void noteReleasedWhileAPopUpMenuIsOpenEnds();
    void sequencerModeRestsTheBankButtonsAndLists();
};

void PerformanceWindowsTest::computerKeyboardPlaysFromTheMainWindow() {
    App app;
    QVERIFY(app.start());
    app.session->drumKits().setPadNote(2, 38, false);
    app.session->drumKits().choosePadChannel(2, 9);
    app.session->drumKits().setPadName(2, "Snare");
    app.session->browser().switchMode(Mode::Program);
    QWidget* list = focused(app.window->bankPanel()->programList());
    Messages allNotesOff;
    for (Byte c = 0; c < 16; ++c)
        allNotesOff.push_back({static_cast<Byte>(0xB0 | c), 123, 0});
    const struct {
        const char* keys;
        Messages played;
        const char* status; // nullptr: not checked
    } cases[] = {
        // A held key plays once, however often the keyboard repeats it.
        {"+x +x~ +x~ -x", {{0x90, 48, 100}, {0x80, 48, 0}}, " Play Chn. 1 Key: C3 Vel: 100"},
        // The note-off goes to the note that sounded, whatever the octave is at the release.
        {"+x +r -r -x +x -x",
         {{0x90, 48, 100}, {0x80, 48, 0}, {0x90, 36, 100}, {0x80, 36, 0}},
         " Play Chn. 1 Key: C2 Vel: 100"},
        {"+r", {}, " Octave 1"},
        // Space silences all sixteen channels (and the list does not jump to an entry).
        {"+_ -_", allNotesOff, nullptr},
        // A pad key plays its pad's note on its pad's channel.
        {"+3 +3~ -3", {{0x99, 38, 100}, {0x89, 38, 0}}, " Play Drum Chn. 10 Key: D2 Vel: 100 / Snare"},
        // Shortcuts play nothing; nor does the main row's *, which is no channel key.
        {"+^c +* -*", {}, nullptr},
        // Keys held when another program takes the keyboard are released; pressed again they play at once.
        {"+c !", {{0x90, 50, 100}, {0x80, 50, 0}}, nullptr},
        {"+c ! +c", {{0x90, 50, 100}, {0x80, 50, 0}, {0x90, 50, 100}}, nullptr},
    };
    for (const auto& c : cases) {
        app.session->performance().releaseComputerKeys();
        app.session->performance().setOctaveBase(48);
        const std::size_t from = playedSoFar(app);
        typeKeys(list, c.keys);
        QVERIFY2(playedSince(app, from) == c.played, c.keys);
        if (c.status)
            QCOMPARE(app.session->status(), std::string(c.status));
    }
}

void PerformanceWindowsTest::numericPadStepsForEveryKeyboard() {
    App app;
    QVERIFY(app.start());
    app.session->browser().switchMode(Mode::Program);
    QWidget* list = focused(app.window->bankPanel()->programList());
    typeKeys(list, "+k+ +k*");
    QCOMPARE(app.session->status(), std::string(" Play Channel: 2"));
    QCOMPARE(app.window->performanceWindows()->pianoBar()->channelLabel()->text(), QStringLiteral("Ch. 2"));
    QCOMPARE(app.window->performanceWindows()->pianoBar()->velocitySlider()->value(), 105);
    QCOMPARE(app.session->midi().playChannel, 1);
}

void PerformanceWindowsTest::typingIntoATextFieldPlaysNothing() {
    App app;
    QVERIFY(app.start());
    app.session->browser().switchMode(Mode::Program);
    auto* name = qobject_cast<QLineEdit*>(focused(app.window->bankPanel()->nameBox()));
    QVERIFY(name);
    name->clear();
    const std::size_t from = playedSoFar(app);
    QTest::keyClicks(name, QStringLiteral("x 3c"));
    QCOMPARE(name->text(), QStringLiteral("x 3c"));
    QCOMPARE(playedSince(app, from), Messages{});
}

void PerformanceWindowsTest::vPianoClicksAndDrags() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("mnuPiano"))->trigger();
    VPianoWindow* piano = app.window->performanceWindows()->vPiano();
    QVERIFY(piano->isVisible());
    QVERIFY(piano->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(piano->octave()->value(), 3);
    PianoKeys* keys = piano->keys();
    const int strike = strikeVelocity(0.8, app.session->performance().noteVelocity());
    std::size_t from = playedSoFar(app);
    mouse(keys, QEvent::MouseButtonPress, keys->keyCentre(0), Qt::LeftButton, Qt::LeftButton);
    mouse(keys, QEvent::MouseMove, keys->keyCentre(0) + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    mouse(keys, QEvent::MouseMove, keys->keyCentre(2), Qt::NoButton, Qt::LeftButton);
    QVERIFY(keys->pressed(2));
    mouse(keys, QEvent::MouseButtonRelease, keys->keyCentre(2), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(playedSince(app, from), (Messages{{0x90, 36, static_cast<Byte>(strike)},
                                               {0x90, 38, static_cast<Byte>(strike)},
                                               {0x90, 36, 0},
                                               {0x90, 38, 0}}));
    QVERIFY(!keys->pressed(2));

    // A channel button: the caption and the piano bar follow.
    piano->channelButton(4)->click();
    QCOMPARE(piano->windowTitle(), QStringLiteral("Keyboard - Transmitting Channel: 5"));
    QCOMPARE(app.window->performanceWindows()->pianoBar()->channelSlider()->value(), 4);
    // The octave keys of the computer keyboard move the V-Piano: its octave control, the keys lit by the
    // keyboard controller and, above note 127, the keys that stay silent follow.
    app.session->performance().keyboardMessage(0x90, 60, 100);
    QVERIFY(keys->lit(24));
    app.session->browser().switchMode(Mode::Program);
    QWidget* list = focused(app.window->bankPanel()->programList());
    typeKeys(list, "+t");
    QCOMPARE(piano->octave()->value(), 4);
    QVERIFY(keys->lit(12));
    QVERIFY(!keys->lit(24));
    typeKeys(list, "+o");
    QCOMPARE(piano->octave()->value(), 8);
    QVERIFY(keys->playable(31));
    QVERIFY(!keys->playable(32));
    from = playedSoFar(app);
    mouse(keys, QEvent::MouseButtonPress, keys->keyCentre(40), Qt::LeftButton, Qt::LeftButton);
    mouse(keys, QEvent::MouseButtonRelease, keys->keyCentre(40), Qt::LeftButton, Qt::NoButton);
    mouse(keys, QEvent::MouseButtonPress, keys->keyCentre(31), Qt::LeftButton, Qt::LeftButton);
    mouse(keys, QEvent::MouseButtonRelease, keys->keyCentre(31), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(playedSince(app, from), (Messages{{0x94, 127, static_cast<Byte>(strike)}, {0x94, 127, 0}}));
}

void PerformanceWindowsTest::pianoBarDragReleasesOnMouseUp() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("mnuPianoBar"))->trigger();
    PianoBar* bar = app.window->performanceWindows()->pianoBar();
    QVERIFY(bar->isVisible());
    bar->velocitySlider()->setValue(80);
    QCOMPARE(app.session->performance().noteVelocity(), 80);
    PianoKeys* keys = bar->keys();
    const std::size_t from = playedSoFar(app);
    mouse(keys, QEvent::MouseButtonPress, keys->keyCentre(60), Qt::LeftButton, Qt::LeftButton);
    mouse(keys, QEvent::MouseMove, keys->keyCentre(62), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(app.session->status(), std::string(" Key: D4"));
    // The channel changes in the middle of the drag: the notes are released where they were played.
    bar->channelSlider()->setValue(2);
    QCOMPARE(bar->channelLabel()->text(), QStringLiteral("Ch. 3"));
    mouse(keys, QEvent::MouseMove, keys->keyCentre(64), Qt::NoButton, Qt::LeftButton);
    mouse(keys, QEvent::MouseButtonRelease, keys->keyCentre(64), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(
        playedSince(app, from),
        (Messages{
            {0x90, 60, 80}, {0x90, 62, 80}, {0x92, 64, 80}, {0x80, 60, 0}, {0x80, 62, 0}, {0x82, 64, 0}}));
}

void PerformanceWindowsTest::joystickPadDragSendsControllers() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("mnuJoystick"))->trigger();
    JoystickWindow* js = app.window->performanceWindows()->joystick();
    QVERIFY(js->isVisible());
    QCOMPARE(js->windowTitle(), QStringLiteral(" Joystick Controls"));
    QCOMPARE(js->rightPanel()->text(), QStringLiteral(" RM: 7:Volume"));
    QCOMPARE(js->leftPanel()->text(), QStringLiteral(" LM: 10:Panpot"));
    js->channelList()->setCurrentIndex(2);
    js->autoReset()->setChecked(true);
    ControllerPadView* pad = js->pad();
    std::size_t from = playedSoFar(app);
    // The left button moves the left controller (Panpot) with the height.
    mouse(pad, QEvent::MouseButtonPress, pad->pointFor(10, 20), Qt::LeftButton, Qt::LeftButton);
    for (int y = 21; y <= 100; ++y)
        mouse(pad, QEvent::MouseMove, pad->pointFor(10, y), Qt::NoButton, Qt::LeftButton);
    js->flush();
    QCOMPARE(js->valueLabel()->text(), QStringLiteral("100/0"));
    QCOMPARE(js->controller1()->value(), 100);
    Messages sent = playedSince(app, from);
    QVERIFY(sent.size() >= 2);
    QCOMPARE(sent.front(), (Bytes{0xB2, 10, 20}));
    QCOMPARE(sent.back(), (Bytes{0xB2, 10, 100}));
    for (const Bytes& m : sent)
        QCOMPARE(m[1], Byte{10});
    from = playedSoFar(app);
    mouse(pad, QEvent::MouseButtonRelease, pad->pointFor(10, 100), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(playedSince(app, from), (Messages{{0xB2, 10, 0}}));
    QCOMPARE(js->valueLabel()->text(), QStringLiteral("0/0"));
    // Both buttons: the right controller takes x, the left one y.
    from = playedSoFar(app);
    mouse(pad, QEvent::MouseButtonPress, pad->pointFor(90, 30), Qt::RightButton,
          Qt::LeftButton | Qt::RightButton);
    js->flush();
    QCOMPARE(playedSince(app, from), (Messages{{0xB2, 7, 90}, {0xB2, 10, 30}}));
    QCOMPARE(js->valueLabel()->text(), QStringLiteral("30/90"));
    // The pitch-bend slider springs back to the middle.
    from = playedSoFar(app);
    js->pitchBend()->setSliderDown(true);
    js->pitchBend()->setValue(100);
    js->pitchBend()->setSliderDown(false);
    QCOMPARE(js->pitchBend()->value(), 64);
    QCOMPARE(playedSince(app, from), (Messages{{0xE2, 0, 100}, {0xE2, 0, 64}}));
    // A click on the first value label steps its slider and sends the value.
    js->controller1()->setValue(0);
    js->flush();
    from = playedSoFar(app);
    QTest::mouseClick(js->controller1Label(), Qt::LeftButton);
    js->flush();
    QCOMPARE(js->controller1()->value(), 63);
    QCOMPARE(playedSince(app, from), (Messages{{0xB2, 10, 63}}));
}

void PerformanceWindowsTest::noneControllerSendsNothingAndIsKept() {
    App app;
    QVERIFY(app.start());
    JoystickWindow* js = app.window->performanceWindows()->joystick();
    app.window->performanceWindows()->openJoystick();
    QTest::mouseClick(js->rightPanel(), Qt::LeftButton);
    QVERIFY(js->controllerList()->isVisible());
    QCOMPARE(js->controllerList()->currentRow(), 7);
    QListWidgetItem* none = js->controllerList()->item(0);
    QTest::mouseClick(js->controllerList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      js->controllerList()->visualItemRect(none).center());
    QVERIFY(!js->controllerList()->isVisible());
    QCOMPARE(js->rightPanel()->text(), QStringLiteral(" RM:  None"));
    const std::size_t from = playedSoFar(app);
    ControllerPadView* pad = js->pad();
    mouse(pad, QEvent::MouseButtonPress, pad->pointFor(50, 50), Qt::RightButton, Qt::RightButton);
    js->controller2()->setValue(40);
    js->flush();
    QCOMPARE(playedSince(app, from), Messages{});
    QCOMPARE(app.session->midi().settings().joystickRightController, 0);
    QVERIFY(app.session->shutDown());
    MidiSettings again;
    readMidiSettings(again, app.folder.toStdString());
    QCOMPARE(again.joystickRightController, 0);
    QCOMPARE(again.joystickLeftController, 10);
}

namespace {
// A joystick that plays back a script of events, one batch a poll.
class ScriptedJoystick : public JoystickDevice {
public:
    ScriptedJoystick(AxisRange range, std::vector<std::vector<JoystickEvent>> script)
        : m_range(range), m_script(std::move(script)) {}
    bool open(std::string&) override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    AxisRange xRange() const override { return m_range; }
    AxisRange yRange() const override { return m_range; }
    std::vector<JoystickEvent> poll() override {
        if (m_next >= m_script.size())
            return {};
        return m_script[m_next++];
    }
    bool done() const { return m_next >= m_script.size(); }

private:
    AxisRange m_range;
    std::vector<std::vector<JoystickEvent>> m_script;
    std::size_t m_next = 0;
    bool m_open = false;
};

class MissingJoystick : public JoystickDevice {
public:
    bool open(std::string& why) override {
        why = " No PC Joystick found";
        return false;
    }
    void close() override {}
    bool isOpen() const override { return false; }
    AxisRange xRange() const override { return {}; }
    AxisRange yRange() const override { return {}; }
    std::vector<JoystickEvent> poll() override { return {}; }
};
} // namespace

void PerformanceWindowsTest::pcJoystickPlaysThroughItsDevice() {
    App app;
    QVERIFY(app.start());
    JoystickWindow* js = app.window->performanceWindows()->joystick();
    using K = JoystickEvent::Kind;
    auto device = std::make_unique<ScriptedJoystick>(
        AxisRange{0, 650},
        std::vector<std::vector<JoystickEvent>>{{{K::Move, 0, 100, 100}}, // no button held: nothing
                                                {{K::ButtonDown, 1, 650, 0}, {K::Move, 0, 650, 0}},
                                                {{K::ButtonUp, 1, 650, 0}}});
    const ScriptedJoystick* script = device.get();
    js->setJoystickDevice(std::move(device));
    js->autoReset()->setChecked(true);
    const std::size_t from = playedSoFar(app);
    js->joystickButton()->click();
    QCOMPARE(js->joystickButton()->text(), QStringLiteral("PC Joystick ON"));
    QTRY_VERIFY(script->done());
    js->flush();
    QCOMPARE(playedSince(app, from),
             (Messages{{0xB0, 7, 127}, {0xB0, 10, 127}, {0xB0, 7, 0}, {0xB0, 10, 0}}));
    QCOMPARE(js->valueLabel()->text(), QStringLiteral("0/0"));
    js->joystickButton()->click();
    QCOMPARE(js->joystickButton()->text(), QStringLiteral("PC Joystick OFF"));
}

void PerformanceWindowsTest::pcJoystickMissingLeavesItOff() {
    App app;
    QVERIFY(app.start());
    JoystickWindow* js = app.window->performanceWindows()->joystick();
    js->setJoystickDevice(std::make_unique<MissingJoystick>());
    js->joystickButton()->click();
    QCOMPARE(js->joystickButton()->text(), QStringLiteral("PC Joystick OFF"));
    QCOMPARE(app.session->status(), std::string(" No PC Joystick found"));
    // A device whose axes have no extent counts as absent.
    js->setJoystickDevice(
        std::make_unique<ScriptedJoystick>(AxisRange{5, 5}, std::vector<std::vector<JoystickEvent>>{}));
    js->joystickButton()->click();
    QCOMPARE(js->joystickButton()->text(), QStringLiteral("PC Joystick OFF"));
}

// The machine's own joystick (through SDL where it was built with it): with none attached, as on a build
// machine, the button stays off and the status line says why; with one, it switches on and off.
void PerformanceWindowsTest::pcJoystickOfThisMachineOpensOrSaysWhy() {
    App app;
    QVERIFY(app.start());
    JoystickWindow* js = app.window->performanceWindows()->joystick();
    app.session->setStatus("");
    js->joystickButton()->click();
    if (js->joystickButton()->text() == QStringLiteral("PC Joystick ON")) {
        js->joystickButton()->click();
        QCOMPARE(js->joystickButton()->text(), QStringLiteral("PC Joystick OFF"));
        return;
    }
    QCOMPARE(js->joystickButton()->text(), QStringLiteral("PC Joystick OFF"));
    const QString why = QString::fromStdString(app.session->status());
    QVERIFY2(why == QStringLiteral(" No PC Joystick found") ||
                 why.startsWith(QStringLiteral(" PC Joystick not available: ")),
             qPrintable(why));
}

// The pitch-bend and after-touch sliders come back to rest and send it after every way of moving them: a
// drag of the handle, a click on the track, an arrow key and the mouse wheel.
void PerformanceWindowsTest::bendAndPressureSpringBackOnEveryRelease() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("mnuJoystick"))->trigger();
    JoystickWindow* js = app.window->performanceWindows()->joystick();
    QVERIFY(js->isVisible());
    js->channelList()->setCurrentIndex(1);
    const auto wheel = [](QSlider* s) {
        const QPoint centre = s->rect().center();
        QWheelEvent turn(QPointF(centre), QPointF(s->mapToGlobal(centre)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s, &turn);
    };
    const struct {
        const char* how;
        std::function<void(QSlider*)> move;
    } ways[] = {
        {"handle drag",
         [](QSlider* s) {
             s->setSliderDown(true);
             s->setValue(100);
             s->setSliderDown(false);
         }},
        // The track above the handle: the slider steps up while the button is held.
        {"click on the track",
         [](QSlider* s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, 3)); }},
        {"arrow key", [](QSlider* s) { QTest::keyClick(s, Qt::Key_Up); }},
        {"wheel", wheel},
    };
    const struct {
        SpringSlider* slider;
        Byte status;
        std::function<Bytes(int)> message;
    } sliders[] = {
        {js->pitchBend(), 0xE1,
         [](int v) {
             return Bytes{0xE1, 0, static_cast<Byte>(v)};
         }},
        {js->afterTouch(), 0xD1,
         [](int v) {
             return Bytes{0xD1, static_cast<Byte>(v)};
         }},
    };
    for (const auto& slider : sliders)
        for (const auto& way : ways) {
            const QByteArray what = QByteArray(way.how) + " of " + slider.slider->objectName().toLatin1();
            const int rest = slider.slider->rest();
            js->flush();
            const std::size_t from = playedSoFar(app);
            way.move(slider.slider);
            QTRY_COMPARE_WITH_TIMEOUT(slider.slider->value(), rest, 1000);
            js->flush();
            const Messages sent = playedSince(app, from);
            QVERIFY2(sent.size() >= 2, what.constData());
            QVERIFY2(sent.front() != slider.message(rest), what.constData()); // it moved first
            QVERIFY2(sent.front()[0] == slider.status, what.constData());
            QVERIFY2(sent.back() == slider.message(rest), what.constData());
        }
}

// The V-Piano's velocity slider sets how hard its own keys play: the front edge of a key plays the slider's
// value, a strike further up less.
void PerformanceWindowsTest::vPianoVelocitySliderSetsItsOwnKeys() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("mnuPiano"))->trigger();
    VPianoWindow* piano = app.window->performanceWindows()->vPiano();
    piano->velocitySlider()->setValue(40);
    QCOMPARE(piano->velocityLabel()->text(), QStringLiteral("40"));
    PianoKeys* keys = piano->keys();
    const QPoint frontEdge(keys->keyCentre(0).x(), keys->height() - 1);
    const QPoint top(keys->keyCentre(0).x(), 0);
    const std::size_t from = playedSoFar(app);
    for (QPoint at : {frontEdge, top}) {
        mouse(keys, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(keys, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    const Messages played = playedSince(app, from);
    QCOMPARE(played.size(), std::size_t{4});
    QCOMPARE(played[0], (Bytes{0x90, 36, 40}));
    QCOMPARE(played[2], (Bytes{0x90, 36, 10}));
}

// F4 (or the toolbar's piano) over an open V-Piano brings it forward with the octave chosen meanwhile.
void PerformanceWindowsTest::vPianoBroughtForwardKeepsTheOctave() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("mnuPiano"))->trigger();
    VPianoWindow* piano = app.window->performanceWindows()->vPiano();
    QCOMPARE(piano->octave()->value(), 3);
    app.session->browser().switchMode(Mode::Program);
    typeKeys(focused(app.window->bankPanel()->programList()), "+i -i");
    QCOMPARE(piano->octave()->value(), 7);
    for (const char* opener : {"mnuPiano", "Toolbar1.piano"}) {
        app.window->action(QString::fromLatin1(opener))->trigger();
        QVERIFY(piano->isVisible());
        QCOMPARE(piano->octave()->value(), 7);
        QCOMPARE(app.session->performance().octaveBase(), 84);
    }
    const std::size_t from = playedSoFar(app);
    typeKeys(focused(app.window->bankPanel()->programList()), "+x -x");
    QCOMPARE(playedSince(app, from), (Messages{{0x90, 84, 100}, {0x80, 84, 0}}));
}

// A note key let go while a pop-up menu is open (its keys go to the menu, not to the control that has the
// focus) still ends its note.
void PerformanceWindowsTest::noteReleasedWhileAPopUpMenuIsOpenEnds() {
    App app;
    QVERIFY(app.start());
    app.session->browser().switchMode(Mode::Program);
    QWidget* list = focused(app.window->bankPanel()->programList());
    app.session->performance().setOctaveBase(48);
    const std::size_t from = playedSoFar(app);
    typeKeys(list, "+x");
    // On X11 a pop-up menu takes the keys while the window under it keeps the focus (and the list its focus
    // within it); the offscreen platform gives the menu the focus instead, so the menu here stays unshown
    // and the release is delivered to it as X11 delivers it.
    std::unique_ptr<QMenu> menu(app.window->bankPanel()->buildPopupMenu());
    QCOMPARE(QGuiApplication::focusObject(), list);
    key(menu.get(), QEvent::KeyRelease, 'X', QStringLiteral("x"));
    QCOMPARE(playedSince(app, from), (Messages{{0x90, 48, 100}, {0x80, 48, 0}}));
}

// In sequencer mode choosing a bank or an entry does nothing: the bank buttons and the lists rest, greyed,
// and say what to do; a bank mode brings them back.
void PerformanceWindowsTest::sequencerModeRestsTheBankButtonsAndLists() {
    App app;
    QVERIFY(app.start());
    BankPanel* panel = app.window->bankPanel();
    QVERIFY(panel->programList()->isEnabled());
    app.window->action(QStringLiteral("mnuSequencer"))->trigger();
    app.session->songSetup().enter(); // what the song setup does as it comes to the front
    QCOMPARE(app.session->model().mode, Mode::Sequencer);
    for (int b = 0; b < 4; ++b) {
        QVERIFY(!panel->bankButton(b)->isEnabled());
        QCOMPARE(panel->bankButton(b)->toolTip(), QStringLiteral("Choose Programs or Combis first"));
    }
    for (QListWidget* list : {panel->programList(), panel->combiList()}) {
        QVERIFY(!list->isEnabled());
        QCOMPARE(list->toolTip(), QStringLiteral("Choose Programs or Combis first"));
    }
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    QVERIFY(panel->combiList()->isEnabled());
    QVERIFY(panel->bankButton(2)->isEnabled());
    QCOMPARE(panel->bankButton(2)->toolTip(), QStringLiteral("Bank C"));
}

} // namespace quillon

QTEST_MAIN(quillon::PerformanceWindowsTest)
#include "performance_windows_test.moc"
