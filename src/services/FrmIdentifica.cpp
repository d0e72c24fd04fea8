/*
 * Holds the founder dialog's three boxes and fills them from the saved settings on load. It sends
 * the IDENTIFY line built from them and then saves the room and password.
 */
#include "services/FrmIdentifica.h"

#include "services/ServiceLines.h"
#include "services/ServiceNicks.h"

namespace quibra::services {

FrmIdentifica::FrmIdentifica(ServiceHost& host, QObject* parent) : QObject(parent), host_(host), text3_(kDefaultRoomBot)
{
}

void FrmIdentifica::Form_Load()
{
    // The settings are read again first, so values saved since startup appear in the boxes.
    host_.reloadSettings();
    const config::UserSettings& s = host_.settings();
    text3_ = kDefaultRoomBot;
    text2_ = s.CanalPass;
    text1_ = s.Canal;
    emit changed();
}

void FrmIdentifica::setBox(QString& box, const QString& text)
{
    // Unchanged text emits nothing.
    if (box == text)
        return;
    box = text;
    emit changed();
}

void FrmIdentifica::identificarmeClicked()
{
    host_.sendCommandLine(identifyCommand(text3_, text1_, text2_));
    config::UserSettings& s = host_.settings();
    s.CanalPass = text2_;
    s.Canal = text1_;
    host_.saveSettings();
}

}  // namespace quibra::services
