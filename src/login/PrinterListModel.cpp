/*
 * Keeps the server's exact printer names in order for a combo box; each row displays a sanitised
 * form, its tooltip gives that form as plain-text HTML, and Qt::UserRole gives the exact name.
 */
#include "login/PrinterListModel.h"

#include <QTextDocument>

#include "login/PrinterNames.h"

int PrinterListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant PrinterListModel::data(const QModelIndex& index, int role) const {
    // A row at or past the end, such as row 3 of three names, yields an empty variant instead of
    // indexing names_.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const QString& exact = name(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return displayedPrinterName(exact);
        case Qt::ToolTipRole:
            // A tooltip that looks like markup is shown as markup: give it as plain text.
            return Qt::convertFromPlainText(displayedPrinterName(exact), Qt::WhiteSpaceNormal);
        case Qt::UserRole:
            return exact;
        default:
            return {};
    }
}

void PrinterListModel::setNames(QStringList names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

void PrinterListModel::append(const QString& name) {
    // The old count is the new row's index: with two names the new row is row 2.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    names_.push_back(name);
    endInsertRows();
}
