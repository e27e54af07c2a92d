// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>

// One way to reach a server: a socket address (Unix, abstract Unix or TCP).
struct SocketAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
};

SocketAddress UnixAddress(std::string_view path, bool abstract = false);
SocketAddress TcpAddress(std::string_view numericHost, int port);  // length 0 if not numeric

// A question put to a server over a socket without ever blocking: connect,
// send the opening bytes, read until the answer can be judged. The caller
// polls Descriptor() for Events() and calls Advance; the addresses are tried
// in turn until one takes the connection.
class SocketProbe {
public:
    enum class State {
        Asking,  // no answer yet
        Yes,     // the server answered as wanted
        No,      // nobody takes the connection, or the answer says no
        Closed,  // the server took the connection and closed it without an answer
    };
    // The opening bytes for the address that took the connection.
    using Request = std::function<std::string(const SocketAddress& to)>;
    // What the bytes received so far tell: Asking while more are needed.
    using Judge = std::function<State(std::string_view received)>;

    SocketProbe(std::vector<SocketAddress> addresses, Request request, Judge judge);
    ~SocketProbe();
    SocketProbe(const SocketProbe&) = delete;
    SocketProbe& operator=(const SocketProbe&) = delete;

    State Current() const { return state_; }
    int Descriptor() const { return fd_; }
    short Events() const;
    void Advance();
    // Closes the connection now; otherwise it stays open until the probe goes.
    void Close();

private:
    void ConnectNext();
    void Send();
    void Receive();
    void Finish(State state);

    std::vector<SocketAddress> addresses_;
    std::size_t next_ = 0;
    Request makeRequest_;
    std::string request_;
    std::size_t sent_ = 0;
    std::string received_;
    Judge judge_;
    int fd_ = -1;
    bool connecting_ = false;
    State state_ = State::Asking;
};
