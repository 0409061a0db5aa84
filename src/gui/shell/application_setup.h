// Process start-up: application identity, widget style and the application font.
#pragma once

class QApplication;

// Sets organisation name and domain, application name and version on `app`, the widget style
// and the application style sheet from the platform font. Call once, before any window exists.
void setupApplication(QApplication &app);
