#pragma once
// Readable failure messages for Qt types in GoogleTest.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(const QStringList& l, std::ostream* os);
QT_END_NAMESPACE
