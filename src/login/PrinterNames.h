#pragma once

#include <QString>

// Printer names come from the print server and may hold anything. What the window shows of one
// keeps to its own text: a line break shows as a return arrow, and other control characters and
// the bidirectional embeddings, overrides, isolates and marks as the replacement character, which
// reorders nothing.
QString displayedPrinterName(const QString& name);
