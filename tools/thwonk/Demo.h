#pragma once

#include "harness/PluginHost.h"
#include "harness/Score.h"

// The demo that a plain "thwonk render" plays: one bar at 120 BPM each of a kick, a bass line, a
// lead arpeggio and a pad chord. With switchPrograms each bar plays the factory program it was
// written for (a program the instance lacks keeps the one before); otherwise the current program
// plays all four.
harness::Score MakeDemoScore(harness::PluginHost& instance, double sampleRate, bool switchPrograms);
