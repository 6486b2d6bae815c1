#pragma once

#include "support/loopback_socket.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tarnwick::test {

/// How an endpoint answers; everything but kNormal misbehaves on purpose.
enum class Behaviour {
  kNormal,       ///< status line, headers, Content-Length and the whole body
  kNeverAnswer,  ///< reads the request and then sends nothing until the server stops
  kStallBody,    ///< sends the headers and the first half of the body, then nothing
  kCutOff,       ///< announces the whole length, sends the first half of the body and closes
  kDrip,         ///< sends the body one byte every kDripIntervalMilliseconds
  kTrickle,      ///< sends the body one byte every kTrickleIntervalMilliseconds: too fast for the low-speed rule
  kGzip,         ///< sends the body gzip-encoded when the request accepts gzip, plainly otherwise
  kConditional,  ///< answers 304 without a body when the request's If-None-Match equals the
                 ///< endpoint's "ETag" header or its If-Modified-Since its "Last-Modified"
  kSlow,         ///< waits kSlowAnswerMilliseconds, then answers as kNormal
  kLogin,        ///< answers as kNormal to a request with kLoginAuthorization, else 401 asking
                 ///< for basic authentication
};

/// The Authorization header a kLogin endpoint lets in: user "reader", password "secret".
inline constexpr char kLoginAuthorization[] = "Basic cmVhZGVyOnNlY3JldA==";

/// How long a kSlow endpoint waits before it answers.
inline constexpr int kSlowAnswerMilliseconds = 300;

/// The pause between two bytes of a kDrip body.
inline constexpr int kDripIntervalMilliseconds = 50;
/// The pause between two bytes of a kTrickle body.
inline constexpr int kTrickleIntervalMilliseconds = 500;

/// Header name and value pairs, sent in this order.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

/// An HTTP/1.1 server on 127.0.0.1 for tests: serves the endpoints added to it, one thread per
/// connection. A connection is kept open for the next request after a whole answer (kNormal,
/// kGzip, kConditional, kSlow and 404) unless the request asks to close it; every misbehaving
/// answer closes its connection. Unknown paths answer 404. Stops, cutting off stalled and idle
/// connections, and joins all its threads in its destructor.
class HttpServer {
public:
  /// Listens on a free port of 127.0.0.1; aborts the test program when it cannot.
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// The port it listens on.
  int Port() const { return port_; }
  /// "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

  /// Serves `path` (the request target as sent, query included) with this status, body and
  /// extra headers, replacing an earlier endpoint of that path. Safe while the server runs.
  void AddEndpoint(const std::string& path, int status, std::string body, HeaderList headers = {},
                   Behaviour behaviour = Behaviour::kNormal);
  /// How many requests for `path` arrived so far (known or not).
  int HitCount(const std::string& path) const;
  /// How many requests for `path` carried If-None-Match or If-Modified-Since.
  int ConditionalCount(const std::string& path) const;
  /// How many connections were accepted so far.
  int ConnectionCount() const;
  /// The most requests (of any path) that were being answered at one time so far.
  int PeakConcurrency() const;
  /// The value of header `name` (case-insensitive) in the last request for `path`; empty when absent.
  std::string LastRequestHeader(const std::string& path, const std::string& name) const;

  struct Endpoint;  ///< what one path answers

private:
  void AcceptLoop();
  void Serve(Socket connection);
  bool ServeRequest(Socket connection, std::string& received);
  void Record(const std::string& path, std::map<std::string, std::string> headers);

  Socket listener_ = kNoSocket;
  Socket stopRead_ = kNoSocket;  // readable once the server stops
  Socket stopWrite_ = kNoSocket;
  int port_ = 0;
  mutable std::mutex lock_;
  std::map<std::string, std::shared_ptr<const Endpoint>> endpoints_;
  std::map<std::string, int> hits_;
  std::map<std::string, int> conditionalHits_;
  int answering_ = 0;
  int peakAnswering_ = 0;
  int connectionCount_ = 0;
  std::map<std::string, std::map<std::string, std::string>> lastHeaders_;
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> connections_;
  std::thread acceptor_;
};

/// The bytes as a gzip member whose deflate data are stored blocks (valid for every decoder).
std::string GzipStored(const std::string& bytes);

}  // namespace tarnwick::test
