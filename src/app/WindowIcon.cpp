/*
 * Builds one QIcon from every file under the :/window-icon resource folder.
 */
#include "app/WindowIcon.h"

#include <QDirIterator>

QIcon windowIcon() {
    QIcon icon;
    for (QDirIterator sizes(QStringLiteral(":/window-icon")); sizes.hasNext();) {
        icon.addFile(sizes.next());
    }
    return icon;
}
