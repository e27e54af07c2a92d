// SPDX-License-Identifier: MIT
#include "app/socket_probe.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <netinet/in.h>

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

// Builds socket addresses and puts one non-blocking question to a server over them. The
// constructor starts the first connection; after that the caller's polling drives the exchange:
// Advance settles a pending connect, Send empties the request, and Receive hands the growing reply
// to the judge. Finish records the outcome, after which Events gives 0 and Advance returns at
// once. An address that refuses the connection gives way to the next one, but a failure while
// sending or receiving ends the probe.
SocketAddress UnixAddress(std::string_view path, bool abstract)
{
    SocketAddress result;
    auto& address = reinterpret_cast<sockaddr_un&>(result.address);
    const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    // Linux gives sun_path 108 bytes, so a path may have 107 characters and an abstract name 106.
    // A name that does not fit leaves length 0, which ConnectNext skips.
    if (path.empty() || path.size() + offset >= sizeof address.sun_path)
        return result;
    address.sun_family = AF_UNIX;
    // The copy adds no zero byte; the zeroed storage already holds it. For the six characters of
    // /tmp/s the length is 2 + 6 + 1 = 9.
    path.copy(address.sun_path + offset, path.size());
    // An abstract name is exactly as long as given, a path ends at its zero byte.
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size()
                                           + (abstract ? 0 : 1));
    return result;
}

SocketAddress TcpAddress(std::string_view numericHost, int port)
{
    SocketAddress result;
    const std::string host(numericHost);
    auto& v4 = reinterpret_cast<sockaddr_in&>(result.address);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(result.address);
    if (port <= 0 || port > 65535)
        return result;
    // inet_pton takes only numeric addresses, so no name lookup can block here.
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        result.length = sizeof v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(port));
        result.length = sizeof v6;
    }
    return result;
}

SocketProbe::SocketProbe(std::vector<SocketAddress> addresses, Request request, Judge judge)
    : addresses_(std::move(addresses)), makeRequest_(std::move(request)), judge_(std::move(judge))
{
    // This may already finish the probe, so Current() can differ from Asking as soon as the object
    // exists.
    ConnectNext();
}

SocketProbe::~SocketProbe()
{
    Close();
}

void SocketProbe::Close()
{
    if (fd_ >= 0)
        close(fd_);
    // With -1 a second Close, such as the destructor's, cannot close a number the system has since
    // given out again.
    fd_ = -1;
}

short SocketProbe::Events() const
{
    if (state_ != State::Asking)
        return 0;
    // A connect in progress reports its outcome as writability, so it is polled like unsent bytes.
    return connecting_ || sent_ < request_.size() ? POLLOUT : POLLIN;
}

void SocketProbe::ConnectNext()
{
    Close();
    while (next_ < addresses_.size()) {
        // next_ moves on before the attempt, so a call from Advance after a late refusal starts at
        // the following address.
        const SocketAddress& to = addresses_[next_++];
        if (to.length == 0)
            continue;
        fd_ = socket(to.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            continue;
        request_ = makeRequest_(to);
        sent_ = 0;
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&to.address), to.length) == 0) {
            connecting_ = false;
            Send();
            return;
        }
        if (errno == EINPROGRESS || errno == EAGAIN) {
            connecting_ = true;  // a Unix socket whose queue is full is waited on as well
            return;
        }
        Close();
    }
    Finish(State::No);
}

void SocketProbe::Advance()
{
    if (state_ != State::Asking || fd_ < 0)
        return;
    if (connecting_) {
        int error = 0;
        socklen_t size = sizeof error;
        // SO_ERROR holds the outcome of the connect that was in progress; writability alone does
        // not mean it succeeded.
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            ConnectNext();
            return;
        }
        connecting_ = false;
    }
    if (sent_ < request_.size())
        Send();
    else
        Receive();
}

void SocketProbe::Send()
{
    while (sent_ < request_.size()) {
        // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a
        // SIGPIPE that would end the program.
        const ssize_t count =
            send(fd_, request_.data() + sent_, request_.size() - sent_, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (count <= 0) {
            Finish(State::Closed);
            return;
        }
        sent_ += static_cast<std::size_t>(count);
    }
}

void SocketProbe::Receive()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = recv(fd_, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Zero is the end of the stream; read errors count the same, even after part of an answer.
        if (count <= 0) {
            Finish(State::Closed);
            return;
        }
        received_.append(buffer, static_cast<std::size_t>(count));
        // The judge gets everything since the first byte, so an answer split over several reads
        // needs no care from it.
        const State verdict = judge_(received_);
        if (verdict != State::Asking) {
            Finish(verdict);
            return;
        }
    }
}

void SocketProbe::Finish(State state)
{
    state_ = state;
    // Only a Yes leaves the connection open, until Close or the destructor.
    if (state != State::Yes)
        Close();
}
