#pragma once
// A desktop notification service that records what it was asked to show;
// click(i) is the user clicking notification i.

#include "platform/Notifier.h"

#include <QString>

#include <functional>
#include <vector>

namespace quibra::test {

class FakeNotifier final : public platform::Notifier {
public:
    struct Shown {
        QString title;
        QString body;
        std::function<void()> onClicked;
    };

    void notify(const QString& title, const QString& body, std::function<void()> onClicked) override
    {
        shown.push_back({title, body, std::move(onClicked)});
    }
    void click(std::size_t i)
    {
        if (i < shown.size() && shown[i].onClicked)
            shown[i].onClicked();
    }

    std::vector<Shown> shown;
};

}  // namespace quibra::test
