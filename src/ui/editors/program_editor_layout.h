// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace quillon::program_layout {

// One value of a panel: the parameter's index in its group (see programParameter()) and its caption.
struct Value {
    int index;
    const char* caption;
};

// A panel of the program editor: its title and its values, which run in rows of `columns`. In the
// oscillator columns "%1" in a title or caption stands for the oscillator's number.
struct Panel {
    const char* title;
    std::span<const Value> values;
    int columns = 4;
};

// The common column (group -1), top to bottom; the effect panel follows them.
inline constexpr Value kModeValues[] = {{0, "OSC Mode"}, {1, "Assign"}, {2, "Hold"}};
inline constexpr Value kIntervalValues[] = {{7, "Interval"}, {8, " Detune"}, {9, "Delay"}};
inline constexpr Value kPitchEgValues[] = {{10, "SL"}, {11, "AT"}, {12, "AL"},      {13, "DT"},
                                           {14, "RT"}, {15, "RL"}, {16, "Time VS"}, {17, "Level VS"}};
inline constexpr Value kVdfMgValues[] = {{18, " Waveform"}, {19, "OSC"}, {20, "KS"},
                                         {21, "Frq"},       {22, "Dly"}, {23, "Int"}};
inline constexpr Value kAfterTouchValues[] = {
    {24, "Pitch Bend Rg"}, {25, " VDF Cutoff"}, {26, "VDF MG"}, {27, "VDA Amp"}};
inline constexpr Value kJoystickValues[] = {{28, "Pitch Bend Rg"}, {29, " VDF Sweep"}, {30, "VDF MG"}};

inline constexpr Panel kMode{"", kModeValues, 3};
// Set against each other, the two oscillators: it works only in DOUBLE mode.
inline constexpr Panel kInterval{"OSC 1 >> OSC 2", kIntervalValues, 3};
inline constexpr Panel kPitchEg{"PITCH EG", kPitchEgValues};
inline constexpr Panel kVdfMg{"VDF MG", kVdfMgValues, 3};
inline constexpr Panel kAfterTouch{"AFTER TOUCH", kAfterTouchValues};
inline constexpr Panel kJoystick{"JOYSTICK", kJoystickValues, 3};

// Each oscillator's column (group 0 or 1), top to bottom.
inline constexpr Value kOscillatorValues[] = {{100, "Multisound"}, {26, " Lev"}, {59, "Pan"},
                                              {101, "Oct"},        {55, "Emph"}, {56, "Emph VS"}};
inline constexpr Value kOscillatorEgValues[] = {{0, "OSC %1 EG"}};
inline constexpr Value kPitchMgValues[] = {
    {1, " Waveform"}, {2, "KS"},      {3, "Frq"},     {4, "Dly"},     {5, "Fad"},
    {6, "Int"},       {7, "Frq KBD"}, {8, "Int. AT"}, {9, "Int. JS"}, {10, " Frq AT-JS"}};
inline constexpr Value kVdfValues[] = {{11, " Cutoff"}, {14, " EG Int"}, {57, "OSC"},   {12, "KB Trk"},
                                       {13, "KB Cut"},  {15, "KB EG"},   {16, "VL EG"}, {17, "VL Int"},
                                       {18, "AT"},      {19, "AL"},      {20, "DT"},    {21, "BP"},
                                       {22, "ST"},      {23, "SL"},      {24, "RT"},    {25, "RL"}};
inline constexpr Value kVdaValues[] = {
    {58, "OSC"}, {27, "KB Trk"}, {28, "K-Amp"}, {29, "V-Amp"}, {30, "KB EG"}, {31, "VL EG"}, {32, "AT"},
    {33, "AL"},  {34, "DT"},     {35, "BP"},    {36, "ST"},    {37, "SL"},    {38, "RT"}};
inline constexpr Value kWaveShapingValues[] = {{60, "On"}, {61, "Shape"}, {62, "ST"},
                                               {63, "DT"}, {64, "SL"},    {65, "Vel S"}};

inline constexpr Panel kOscillator{"   OSC %1", kOscillatorValues, 3};
inline constexpr Panel kOscillatorEg{"PITCH EG", kOscillatorEgValues, 1};
inline constexpr Panel kPitchMg{"PITCH MG %1", kPitchMgValues, 5};
inline constexpr Panel kVdf{"VDF %1", kVdfValues, 8};
inline constexpr Panel kVda{"VDA %1", kVdaValues, 7};
inline constexpr Panel kWaveShaping{"Wave Sh.", kWaveShapingValues, 6};

// The stage buttons under the VDF and VDA values: two rows of four (keyboard and velocity tracking of the
// attack, decay, slope and release times), from their first index.
inline constexpr int kVdfFirstStage = 39;
inline constexpr int kVdaFirstStage = 47;

} // namespace quillon::program_layout
