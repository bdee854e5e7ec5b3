#pragma once
// Start-up without a display (over SSH, on a build server): instead of Qt's
// abort, one line saying that the program needs a desktop session, then
// pixanto-cli doing the same job for one character.
// Before QApplication: unless the platform was chosen (QT_QPA_PLATFORM or
// -platform), lets Qt fall back to the offscreen platform when no display
// opens, and holds back Qt's platform warnings. True when the fallback is set.
bool PrepareDisplayFallback(int argc, char** argv);

// After QApplication: Qt's warnings go out again.
void FinishDisplayFallback();

// Prints the line and runs pixanto-cli render --preview on one character.
// Returns the exit status of the program: 1.
int ReportNoDisplay();
