#pragma once
// How every chat view renders, from the options of the run: the one place
// that reads the display options for the renderer.

#include "display/Renderer.h"
#include "irc/OptionSwitches.h"

namespace quibra::conversations {

inline display::RenderSettings chatRenderSettings(const irc::OptionSwitches& options, const QString& emoticonBaseUrl,
                                                  const QString& pictureBaseUrl)
{
    display::RenderSettings settings;
    settings.FontSize = options.FontSize;
    settings.SeparateMessages = options.SeparateMessages;
    settings.EmoticonBaseUrl = emoticonBaseUrl;
    settings.PictureBaseUrl = pictureBaseUrl;
    return settings;
}

}  // namespace quibra::conversations
