// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/rtmidi/midi_library_messages.h"

#include <iostream>
#include <mutex>

#ifdef QUILLON_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef QUILLON_HAVE_JACK
#include <jack/jack.h>
#endif

namespace quillon {

namespace {

#ifdef QUILLON_HAVE_ALSA
// Has the shape of alsa-lib's error handler; its variadic arguments are never read.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif
#ifdef QUILLON_HAVE_JACK
// JACK calls these from its own threads too; they touch nothing.
void ignoreJackMessage(const char*) {}
#endif

} // namespace

void keepMidiLibrariesQuiet() {
    // call_once lets any number of backends, on any thread, call this while the handlers are
    // installed only once.
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef QUILLON_HAVE_ALSA
        snd_lib_error_set_handler(&ignoreAlsaMessage);
#endif
#ifdef QUILLON_HAVE_JACK
        jack_set_error_function(&ignoreJackMessage);
        jack_set_info_function(&ignoreJackMessage);
#endif
    });
}

// m_text is declared before m_previous, so it already exists when the initialiser hands its buffer
// to std::cerr.
KeptStandardError::KeptStandardError() : m_previous(std::cerr.rdbuf(m_text.rdbuf())) {}

// Puts back the buffer std::cerr had before; instances that nest must end in reverse order.
KeptStandardError::~KeptStandardError() {
    std::cerr.rdbuf(m_previous);
}

} // namespace quillon
