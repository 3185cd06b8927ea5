#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The printers of the printer list: the exact names the server sent, in order. Views see each name
// as displayedPrinterName makes it, with the whole of it as the tooltip; Qt::UserRole gives the
// exact name. Replacing all names is one model reset, whatever their number.
class PrinterListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setNames(QStringList names);
    void append(const QString& name);
    const QStringList& names() const { return names_; }
    const QString& name(int row) const { return names_[row]; }
    // The first row holding exactly this name, or -1.
    int rowOf(const QString& name) const { return static_cast<int>(names_.indexOf(name)); }

private:
    QStringList names_;
};
