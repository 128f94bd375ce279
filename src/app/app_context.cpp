/*
 * Builds the caption from the translated name plus 201/100.0 printed as "2.01".
 */
#include "app/app_context.h"

#include <QCoreApplication>
#include <QString>

QString ProgramCaption()
{
    return QCoreApplication::translate("MainWindow", "岚石通 V") + QString::asprintf("%.2f", 201 / 100.0);
}
