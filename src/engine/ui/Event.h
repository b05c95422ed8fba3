// A list of handlers that a widget calls when something happens (a click, a new value). Handlers
// are added in code; each call sees the list as it was when the event started, so a handler may
// add or remove handlers (or destroy the widget's panel) safely.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ew::ui {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) {
        int id = nextId_++;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { handlers_.clear(); }
    int listenerCount() const { return static_cast<int>(handlers_.size()); }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(handlers_.size());
        for (const Entry& e : handlers_)
            snapshot.push_back(e.handler);
        for (const auto& h : snapshot) {
            if (*h)
                (*h)(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace ew::ui
