#pragma once

#include <future>
#include <string>

#include "support/TestServer.h"

// Replies that a server holds back until the test lets them go, as a slow server would.
class HeldReplies {
public:
    ~HeldReplies() { letGo(); }
    // Makes the server hold every request, then answer with 200 and the body.
    void holdOn(TestServer& server, std::string body) {
        server.handle([released = released_, body = std::move(body)](const httplib::Request&,
                                                                     httplib::Response& response) {
            released.wait();
            response.status = 200;
            response.set_content(body, "application/json");
        });
    }
    void letGo() {
        if (!open_) {
            open_ = true;
            gate_.set_value();
        }
    }

private:
    std::promise<void> gate_;
    std::shared_future<void> released_ = gate_.get_future().share();
    bool open_ = false;
};
