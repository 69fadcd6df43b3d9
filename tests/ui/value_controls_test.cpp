// SPDX-License-Identifier: GPL-3.0-or-later
// Walks every value control of every editor below and uses each as a musician does: types a value as it is
// shown and a text that is none, steps it with the keys and the wheel, drags it in place, and takes the
// drag back with one undo where the window has undo.
//
// To walk another window, add a row to windows().

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTest>
#include <functional>

#include "model/global_parameters.h"
#include "model/program_parameters.h"
#include "session/combi_editing.h"
#include "session/drum_kits.h"
#include "session/global_settings.h"
#include "session/program_editing.h"
#include "session/song_setup_controls.h"
#include "ui/app/gui_setup.h"
#include "ui/drums/drum_kit_editor.h"
#include "ui/editors/combi_editor.h"
#include "ui/editors/effects_editor.h"
#include "ui/editors/envelope_editor.h"
#include "ui/editors/pitch_mod_editor.h"
#include "ui/editors/program_editor.h"
#include "ui/editors/wave_shaping_editor.h"
#include "ui/globals/global_settings_window.h"
#include "ui/perform/mixer_window.h"
#include "ui/perform/performance_windows.h"
#include "ui/perform/song_setup_window.h"
#include "ui/test_app.h"
#include "ui/widgets/value_control.h"

namespace quillon {

namespace {

// A window whose value controls are walked.
struct Window {
    const char* name;
    // Opens the window, ready to edit, and returns it.
    std::function<QWidget*(App&)> open;
    // Takes back the window's last undo step; null where the window has no undo.
    std::function<bool(App&)> undo = nullptr;
};

ProgramEditor* programEditor(App& app) {
    ProgramEditor* editor = app.window->programEditor();
    // DOUBLE, so that the second oscillator's values take edits too.
    setProgramParameter(app.session->model().currentProgram, -1, 0, 1);
    editor->enterEditMode();
    editor->show();
    return editor;
}

QWidget* shown(QWidget* window) {
    window->show();
    return window;
}

bool undoProgram(App& app) {
    return app.session->programEditing().undo();
}

std::vector<Window> windows() {
    return {
        {"program editor", [](App& a) { return programEditor(a); }, undoProgram},
        {"filter envelope editor",
         [](App& a) { return shown(programEditor(a)->envelopeEditor(EnvelopeKind::Filter, 1)); },
         undoProgram},
        {"pitch envelope editor",
         [](App& a) { return shown(programEditor(a)->envelopeEditor(EnvelopeKind::Pitch, -1)); },
         undoProgram},
        {"pitch modulation editor", [](App& a) { return shown(programEditor(a)->pitchModEditor(1)); },
         undoProgram},
        {"wave shaping editor", [](App& a) { return shown(programEditor(a)->waveShapingEditor()); },
         undoProgram},
        {"effects editor",
         [](App& a) {
             EffectsEditor* fx = a.window->effectsEditor();
             fx->show();
             fx->chooseType(0, 1);  // Hall
             fx->chooseType(1, 30); // Distortion
             return static_cast<QWidget*>(fx);
         },
         [](App& a) { return a.window->effectsEditor()->undo(); }},
        {"combination editor",
         [](App& a) {
             a.window->switchMode(Mode::Combi);
             CombiEditor* editor = a.window->combiEditor();
             editor->enterEditMode();
             return shown(editor);
         },
         [](App& a) { return a.session->combiEditing().undo(); }},
        {"global settings",
         [](App& a) {
             a.session->globalSettings().setValue(global_offset::kScaleType, 4); // the user scale shows
             return shown(a.window->globalSettings());
         },
         [](App& a) { return a.session->globalSettings().undo(); }},
        {"drum kit editor",
         [](App& a) {
             a.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
             return shown(a.window->drumKitEditor());
         },
         [](App& a) { return a.session->drumKits().undo(); }},
        {"song setup", [](App& a) { return shown(a.window->songSetupWindow()); }},
        {"mixer", [](App& a) { return shown(a.window->songSetupWindow()->mixer()); }},
        {"joystick window", [](App& a) { return shown(a.window->performanceWindows()->joystick()); }},
    };
}

void sendMouse(ValueControl* c, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, c->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(c, &event);
}

void wheel(ValueControl* c, int angle) {
    const QPointF at = c->rect().center();
    QWheelEvent event(at, c->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &event);
}

} // namespace

class ValueControlsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void everyValueControlOfEveryEditor_data();
    void everyValueControlOfEveryEditor();
};

void ValueControlsTest::everyValueControlOfEveryEditor_data() {
    QTest::addColumn<int>("row");
    const std::vector<Window> all = windows();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << static_cast<int>(i);
}

void ValueControlsTest::everyValueControlOfEveryEditor() {
    QFETCH(int, row);
    const Window w = windows()[static_cast<std::size_t>(row)];
    App app;
    QVERIFY(app.start());
    QWidget* window = w.open(app);
    QVERIFY(window && window->isVisible());
    // A clock that is always past the wire's gap, so that every step goes out at once.
    SendPacer::TimePoint now{};
    int walked = 0;
    for (ValueControl* c : window->findChildren<ValueControl*>()) {
        if (!c->isBound() || !c->isVisible() || !c->isEnabled())
            continue;
        const ValueBinding& b = c->binding();
        // The oscillator mode changes which values the editor has at all; the menu tests cover it.
        if (b.name == QLatin1String("Oscillator Mode"))
            continue;
        ++walked;
        const QByteArray where = (QString::fromLatin1(w.name) + QStringLiteral(": ") + b.name).toUtf8();
        const auto value = [&b] { return b.value(); };
        const auto shownAs = [&b](int v) { return b.text(v).trimmed(); };
        c->sender()->setClock([&now] { return now += std::chrono::milliseconds(10); });

        // Named for the screen reader and the tool tip, with its value as shown.
        QVERIFY2(!c->accessibleName().isEmpty(), where);
        QVERIFY2(c->toolTip().startsWith(b.name + QStringLiteral(": ")), where);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(access && access->valueInterface(), where);
        QCOMPARE(access->text(QAccessible::Value), c->text());

        // Typed as it is shown: the value beside the current one.
        c->setFocus();
        const int target = value() < b.maximum ? value() + 1 : value() - 1;
        const QString typed = shownAs(target);
        QTest::keyClick(c, typed.at(0).toLatin1());
        QVERIFY2(c->entry() && c->entry()->isVisible(), where);
        QTest::keyClicks(c->entry(), typed.mid(1));
        QTest::keyClick(c->entry(), Qt::Key_Return);
        QVERIFY2(!c->entry()->isVisible(), where);
        QVERIFY2(c->refusal().isEmpty(), where);
        QCOMPARE(shownAs(value()), typed);
        // A text that is no value: refused with a reason, the value kept, and Escape leaves it.
        const int kept = value();
        c->openEntry(QStringLiteral("zz?9"));
        QTest::keyClick(c->entry(), Qt::Key_Return);
        QVERIFY2(!c->refusal().isEmpty() && c->entry()->isVisible(), where);
        QCOMPARE(value(), kept);
        QTest::keyClick(c->entry(), Qt::Key_Escape);
        QVERIFY2(!c->entry()->isVisible(), where);
        QCOMPARE(value(), kept);

        // The keys and the wheel.
        QTest::keyClick(c, Qt::Key_Home);
        QCOMPARE(value(), b.minimum);
        QTest::keyClick(c, Qt::Key_Up);
        QCOMPARE(value(), b.minimum + 1);
        QTest::keyClick(c, Qt::Key_End);
        QCOMPARE(value(), b.maximum);
        QTest::keyClick(c, Qt::Key_PageDown);
        QCOMPARE(value(), std::max(b.maximum - 10, b.minimum));
        QTest::keyClick(c, Qt::Key_Home);
        wheel(c, 120);
        QCOMPARE(value(), b.minimum + 1);
        wheel(c, -120);
        QCOMPARE(value(), b.minimum);
        QCOMPARE(access->text(QAccessible::Value), c->text());

        // A double click opens the entry as well.
        sendMouse(c, QEvent::MouseButtonDblClick, c->rect().center(), Qt::LeftButton);
        QVERIFY2(c->entry()->isVisible(), where);
        QTest::keyClick(c->entry(), Qt::Key_Escape);

        // Dragged up in place, several steps in one gesture, and taken back with one undo.
        const int before = value();
        const QPoint from = c->rect().center();
        sendMouse(c, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int dy = 10; dy <= 40; dy += 10)
            sendMouse(c, QEvent::MouseMove, from - QPoint(0, dy), Qt::LeftButton);
        sendMouse(c, QEvent::MouseButtonRelease, from - QPoint(0, 40), Qt::NoButton);
        QVERIFY2(value() > before, where);
        QVERIFY2(!QApplication::activePopupWidget(), where); // a drag opens no pop-up
        if (w.undo) {
            QVERIFY2(w.undo(app), where);
            QCOMPARE(shownAs(value()), shownAs(before));
        }
    }
    QVERIFY(walked > 0);
}

} // namespace quillon

QTEST_MAIN(quillon::ValueControlsTest)
#include "value_controls_test.moc"
