/*
 * Holds the ornament texts and bar colours. Each setter emits changed only when a value really
 * differs, so writing the same value wakes no listener.
 */
#include "compose/OrnamentsInUse.h"

namespace quibra::compose {

QString ornamentColorCode(int choice)
{
    if (choice < 0 || choice >= kOrnamentNoColor)
        return {};
    // The number is padded to two digits: choice 5 gives the colour character followed by "05".
    return QString(kColorChar) + QStringLiteral("%1").arg(choice, 2, 10, QLatin1Char('0'));
}

void OrnamentsInUse::setLeft(const QString& text)
{
    if (text == left_)
        return;
    left_ = text;
    emit changed();
}

void OrnamentsInUse::setRight(const QString& text)
{
    if (text == right_)
        return;
    right_ = text;
    emit changed();
}

void OrnamentsInUse::setTexts(const QString& left, const QString& right)
{
    if (left == left_ && right == right_)
        return;
    left_ = left;
    right_ = right;
    emit changed();
}

bool OrnamentsInUse::setLeftChoice(int choice)
{
    // 16 is accepted and stores an empty code, which takes the ornament's colour away.
    if (choice == leftChoice_ || choice < 0 || choice > kOrnamentNoColor)
        return false;
    leftChoice_ = choice;
    leftColor_ = ornamentColorCode(choice);
    emit changed();
    return true;
}

bool OrnamentsInUse::setRightChoice(int choice)
{
    if (choice == rightChoice_ || choice < 0 || choice > kOrnamentNoColor)
        return false;
    rightChoice_ = choice;
    rightColor_ = ornamentColorCode(choice);
    emit changed();
    return true;
}

}  // namespace quibra::compose
