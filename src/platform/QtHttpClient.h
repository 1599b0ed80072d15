#pragma once
// The HTTP client over Qt Network. Only http and https are fetched, redirects
// are followed only while they stay on http(s), a request that transfers
// nothing for the transfer time-out fails, a request that has not ended by
// its deadline fails (so a server that drips its reply is cut off), and a
// body larger than the cap fails. While a call waits, a local event loop keeps the windows responsive.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <string>
#include <utility>
#include <vector>

#include "scanning/HttpClient.h"

class QNetworkReply;
class QNetworkRequest;

namespace glim {

class QtHttpClient : public QObject, public HttpClient {
  Q_OBJECT
 public:
  static constexpr int kDefaultTransferTimeoutMs = 30000;
  static constexpr int kDefaultDeadlineMs = 60000;
  static constexpr qint64 kDefaultMaxBodyBytes = 64LL * 1024 * 1024;
  static constexpr int kMaxRedirects = 10;

  // Codes of failures that carry no HTTP status. Transport failures are
  // kTransportErrorBase plus Qt's error number.
  static constexpr std::int32_t kTransportErrorBase = 12000;
  static constexpr std::int32_t kErrNotWebAddress = 13001;
  static constexpr std::int32_t kErrTooLarge = 13002;
  static constexpr std::int32_t kErrBadRedirect = 13003;
  static constexpr std::int32_t kErrCancelled = 13004;
  static constexpr std::int32_t kErrDeadline = 13005;

  explicit QtHttpClient(QObject* parent = nullptr);
  ~QtHttpClient() override;

  void SetTransferTimeout(int ms) { transferTimeoutMs_ = ms; }
  // The time a whole request may take, redirections included.
  void SetDeadline(int ms) { deadlineMs_ = ms; }
  void SetMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }

  HttpTextReply OpenURL(const std::string& url, const std::function<bool()>& stop = {}) override;
  bool Execute(const std::string& url, const std::string& operation) override;
  bool StillExecuting() const override { return executing_; }
  void WaitForActivity(int maxMs) override;
  void Cancel() override;
  std::int32_t ResponseCode() const override { return code_; }
  std::string ResponseInfo() const override { return info_; }
  std::string GetHeader(const std::string& name) const override;
  std::string GetChunk(std::size_t maxBytes) override;

 private:
  // The outcome of one finished request.
  struct Outcome {
    std::int32_t code = 0;
    std::string info;
    QByteArray body;
    std::vector<std::pair<std::string, std::string>> headers;
  };

  QNetworkReply* Start(const std::string& url, bool plainBody);
  void Guard(QNetworkReply* reply);
  static Outcome Collect(QNetworkReply* reply);
  void FinishExecute();
  // Lets go of Execute's request: no more of its signals reach us.
  void DropReply();

  QNetworkAccessManager nam_;
  int transferTimeoutMs_ = kDefaultTransferTimeoutMs;
  int deadlineMs_ = kDefaultDeadlineMs;
  qint64 maxBodyBytes_ = kDefaultMaxBodyBytes;

  // The request started by Execute and what it left.
  QPointer<QNetworkReply> reply_;
  bool executing_ = false;
  std::int32_t code_ = 0;
  std::string info_;
  QByteArray body_;
  qsizetype readPos_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace glim
