#pragma once

#include <QString>

// Printer names come from the print server and may hold anything. What the window shows of one
// keeps to its own text: line breaks and other control characters become visible symbols, and
// bidirectional embeddings, overrides, isolates and marks are shown as a replacement character
// instead of reordering what follows them.
QString displayedPrinterName(const QString& name);
