#pragma once

// Keeps typed password characters out of accessibility events. Qt 6.4's line edit reports each
// text change to screen readers with the characters themselves, also in password mode, although
// it hides the field's text; a screen reader speaks what the events carry. Once installed, the
// text events of every line edit that does not echo its text carry one "*" per character instead,
// at the same positions. Installed once per process; later calls do nothing. Main thread only.
void maskPasswordTextEvents();
