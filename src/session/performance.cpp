#include "session/performance.h"

#include "midi/catalogue.h"
#include "session/session.h"
#include "session/shell_rules.h"

namespace quillon {

void Performance::enterFrontPanel() {
    m_session.instrument().sendModeChange(instrument_mode::kProgramPlay);
}

void Performance::frontPanelSlider(int slider, int value) {
    if (m_session.flags().suppressEvents)
        return;
    m_session.instrument().sendSysex(frontPanelMessage(slider, value, m_session.model().globalChannel));
}

void Performance::leaveFrontPanel() {
    m_session.transfers().requestCurrent();
}

} // namespace quillon
