#pragma once

#include <QComboBox>
#include <QStringList>
#include <optional>

class PrinterListModel;

// The printer list. It holds the server's exact names and shows each safely (displayedPrinterName);
// the closed box shortens a long name in the middle, so that names that differ only at the end
// stay apart, and shows the whole of it on hover; the open list is as wide as its longest name,
// within the screen, shortens only what is wider still in the middle, and shows a bounded number
// of rows and scrolls, however many printers there are. Each row's accessible name is its whole
// name.
class PrinterComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit PrinterComboBox(QWidget* parent = nullptr);

    void setNames(QStringList names);
    void appendName(const QString& name);
    const QStringList& names() const;
    // The exact name of the chosen printer, or nothing when none is chosen.
    std::optional<QString> chosenName() const;
    void chooseName(const QString& name);

    void showPopup() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PrinterListModel* printers_;
};
