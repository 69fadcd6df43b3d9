// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <map>
#include <optional>

#include "ui/app/session_events.h"
#include "ui/editors/envelope_view.h"
#include "ui/editors/value_label.h"

namespace quillon {

namespace program_layout {
struct Panel;
}
class PopupSlider;
class QuickMenus;
class EnvelopeEditor;
class PitchModEditor;
class WaveShapingEditor;

// The program editor: every parameter of the program in the edit buffer on one screen, the common
// parameters beside two oscillator columns. A click on a value edits it (popup slider, menu, toggle or
// stage button) and every change goes to the instrument at once.
class ProgramEditor : public QDialog {
    Q_OBJECT
public:
    ProgramEditor(SessionEvents& events, QWidget* parent = nullptr);
    ~ProgramEditor() override;

    // Brings every control up to date from the edit buffer.
    void enterEditMode();
    ValueLabel* value(int group, int index) const;
    QPushButton* stageButton(int group, int index) const;
    PopupSlider* slider() { return m_slider; }
    QuickMenus* quickMenus() { return m_menus; }
    QMenu* buildContextMenu();
    EnvelopeEditor* envelopeEditor(EnvelopeKind kind, int group);
    PitchModEditor* pitchModEditor(int oscillator);
    WaveShapingEditor* waveShapingEditor();
    // The wave shaping editor, opened on the oscillator's panel.
    void openWaveShaping(int oscillator);
    QLineEdit* nameBox() { return m_name; }

    void copyOscillator(int oscillator);
    void pasteOscillator(int oscillator);
    // "&Save Current Program" and "&Load Current Program": single program files.
    void saveProgram();
    void loadProgram();
    QLabel* effectSwitch(int effect) const { return m_fxOn[static_cast<std::size_t>(effect & 1)]; }

signals:
    void writeRequested();
    void effectsRequested();

public:
    // What a click on a value does (tests call it directly).
    void valueClicked(ValueLabel* label, const QPoint& where);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLayout* buildHeader();
    QLayout* buildCommonColumn();
    QGroupBox* buildEffectPanel();
    QLayout* buildOscillatorColumn(int oscillator);
    void addShortcuts();
    // A panel of values of `group` (-1 common, 0 or 1 an oscillator), laid out as the table says.
    QGroupBox* panel(const program_layout::Panel& layout, int group);
    // Lets the value control type, wheel, step and drag its parameter.
    void bindValue(ValueLabel* label);
    QWidget* stageRows(int group, int firstIndex, const char* firstCaption, const char* secondCaption);
    void refresh();
    void refreshPictures();
    // The place label and the title, which follow the current place.
    void refreshPlace();
    bool doubleMode() const;
    void menuChosen(const QString& menu, int tag, int choice);
    void openMultisoundList(int oscillator);
    // Entry `entry` of the multisound list for the oscillator.
    void chooseMultisound(int oscillator, int entry);
    void openEnvelopeEditor(EnvelopeKind kind, int group);

    SessionEvents& m_events;
    Session& m_session;
    std::map<std::pair<int, int>, ValueLabel*> m_values;
    std::map<std::pair<int, int>, QPushButton*> m_stages;
    std::vector<QGroupBox*> m_osc2Panels;
    EnvelopeView* m_pitchThumb = nullptr;
    std::array<EnvelopeView*, 2> m_vdfThumb{};
    std::array<EnvelopeView*, 2> m_vdaThumb{};
    std::array<QLabel*, 3> m_fx{};
    std::array<QLabel*, 2> m_fxOn{};
    std::array<int, 2> m_waveShapes{}; // the shape of each oscillator's wave shaping, kept while it is off
    PopupSlider* m_slider;
    QuickMenus* m_menus;
    std::map<std::pair<int, int>, EnvelopeEditor*> m_envelopeEditors;
    std::array<PitchModEditor*, 2> m_pitchMod{};
    std::array<QGroupBox*, 2> m_pitchModPanels{};
    std::array<QGroupBox*, 2> m_wavePanels{};
    WaveShapingEditor* m_waveShaping = nullptr;
    QGroupBox* m_effectPanel = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_bankLabel = nullptr;
    QDialog* m_multisoundList = nullptr;
    QListWidget* m_multisounds = nullptr;
    int m_multisoundOscillator = 0;
    std::optional<bool> m_styledDouble;
};

} // namespace quillon
