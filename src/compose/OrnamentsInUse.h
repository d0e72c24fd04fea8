#pragma once
// The left and right ornaments in use and their colours: the one place the
// ornament editor writes and the composer reads when it dresses a room
// message, so a change is in effect for the next message.

#include "compose/Composer.h"

#include <QObject>
#include <QString>

namespace quibra::compose {

// Colour choices of the ornament bars: 0..15 a colour, 16 none.
inline constexpr int kOrnamentNoColor = 16;
// The colour code of a choice: colour character and two digits for 0..15,
// empty for 16 (and anything out of range).
QString ornamentColorCode(int choice);

class OrnamentsInUse : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString left() const { return left_; }
    QString right() const { return right_; }
    // The bars' positions; both stand at 0 until first moved.
    int leftChoice() const { return leftChoice_; }
    int rightChoice() const { return rightChoice_; }
    // The colour codes written in front of each ornament. A bar that never
    // moved gives no code, even at 0.
    QString leftColor() const { return leftColor_; }
    QString rightColor() const { return rightColor_; }
    Ornaments ornaments() const { return {left_, right_, leftColor_, rightColor_}; }

    void setLeft(const QString& text);
    void setRight(const QString& text);
    void setTexts(const QString& left, const QString& right);
    // Moving a bar to where it stands (or out of 0..16) changes nothing: false.
    bool setLeftChoice(int choice);
    bool setRightChoice(int choice);

signals:
    void changed();

private:
    QString left_;
    QString right_;
    int leftChoice_ = 0;
    int rightChoice_ = 0;
    QString leftColor_;
    QString rightColor_;
};

}  // namespace quibra::compose
