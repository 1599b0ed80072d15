/*
 * Fetches http and https addresses through a QNetworkAccessManager in two ways. OpenURL waits in a
 * local event loop and returns the body as UTF-8 text. Execute starts a GET and leaves the outcome
 * in the members (code_, info_, body_, headers_) once the reply finishes; the caller polls it
 * through StillExecuting or WaitForActivity and reads it through GetChunk and GetHeader. Start
 * checks the address and builds the request, Guard attaches the deadline, redirect and size
 * checks, and Collect turns a finished reply into an Outcome.
 */
#include "platform/QtHttpClient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/HttpText.h"
#include "services/Conventions.h"

namespace glim {

namespace {

// Why we ended a request ourselves; read back when it finishes.
constexpr const char* kFailureProperty = "glimmerlyFailure";

bool IsWebScheme(const QString& scheme) {
  const QString s = scheme.toLower();
  return s == QLatin1String("http") || s == QLatin1String("https");
}

void FailReply(QNetworkReply* reply, std::int32_t code) {
  // The first reason stored wins, so a later check on the same reply (say, the deadline after a
  // size failure) cannot replace it. It is stored before abort() because Collect reads it once the
  // reply has finished.
  if (reply->property(kFailureProperty).toInt() == 0) reply->setProperty(kFailureProperty, code);
  reply->abort();
}

// Failure texts of our own: Qt's texts can quote the whole address, and an
// address may carry a key that must not reach a log.
std::string TransportErrorText(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return "Connection refused";
    case QNetworkReply::RemoteHostClosedError:
      return "The server closed the connection";
    case QNetworkReply::HostNotFoundError:
      return "Host not found";
    case QNetworkReply::TimeoutError:
      return "The connection timed out";
    case QNetworkReply::OperationCanceledError:
      return "The request timed out";
    case QNetworkReply::SslHandshakeFailedError:
      return "The secure connection failed";
    case QNetworkReply::TooManyRedirectsError:
      return "Too many redirections";
    case QNetworkReply::InsecureRedirectError:
      return "Redirected from https to http";
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return "The network is not available";
    case QNetworkReply::ProtocolUnknownError:
      return "Unsupported protocol";
    default:
      // Any other error shows only Qt's enum number, never Qt's own text.
      return "Network error " + std::to_string(static_cast<int>(error));
  }
}

std::string OwnFailureText(std::int32_t code) {
  switch (code) {
    case QtHttpClient::kErrNotWebAddress:
      return "Only http and https addresses are fetched";
    case QtHttpClient::kErrTooLarge:
      return "The reply is larger than the program accepts";
    case QtHttpClient::kErrBadRedirect:
      return "Redirected to an address that is not http or https";
    case QtHttpClient::kErrCancelled:
      return "Request cancelled";
    case QtHttpClient::kErrDeadline:
      return "The request took too long";
    default:
      return "Request failed";
  }
}

// The first header of this name (compared without regard to case), or "".
std::string HeaderValue(const std::vector<std::pair<std::string, std::string>>& headers, const std::string& name) {
  // The first match wins, so a header repeated in the reply gives only its first value.
  for (const auto& [key, value] : headers)
    if (EqualsNoCase(key, name)) return value;
  return "";
}

}  // namespace

// Replies are not deleted by the manager; OpenURL and DropReply delete each one with deleteLater.
QtHttpClient::QtHttpClient(QObject* parent) : QObject(parent) { nam_.setAutoDeleteReplies(false); }

QtHttpClient::~QtHttpClient() {
  // Disconnecting first keeps the finished signal that abort() raises from reaching FinishExecute
  // in an object being destroyed.
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
  }
}

QNetworkReply* QtHttpClient::Start(const std::string& url, bool plainBody) {
  const std::string address = Trim(url);
  if (!IsWebAddress(address)) return nullptr;
  const QUrl qurl(QString::fromStdString(address));
  // The parsed address is checked again: its scheme must be http or https in any case, and it must
  // have a host. Null makes both callers report kErrNotWebAddress.
  if (!qurl.isValid() || !IsWebScheme(qurl.scheme()) || qurl.host().isEmpty()) return nullptr;
  QNetworkRequest request(qurl);
  request.setTransferTimeout(transferTimeoutMs_);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  // Under this policy Qt follows a redirect only once redirectAllowed is emitted, which Guard's
  // handler does for http(s) targets alone.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  // No cookies go out or are kept: every request stands alone.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // Asking for the body as it is keeps Content-Length equal to the bytes the
  // chunks deliver.
  if (plainBody) request.setRawHeader("Accept-Encoding", "identity");
  QNetworkReply* reply = nam_.get(request);
  // The checks are attached before any event is processed, so no signal of the reply can come
  // before them.
  Guard(reply);
  return reply;
}

void QtHttpClient::Guard(QNetworkReply* reply) {
  // The transfer time-out only sees silence: a byte now and then keeps it
  // quiet for ever, so the whole request has a deadline too.
  if (deadlineMs_ > 0) {
    // Parented to the reply, the timer is deleted along with it.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
      if (!reply->isFinished()) FailReply(reply, kErrDeadline);
    });
    deadline->start(deadlineMs_);
  }
  // The cap is copied into the lambdas, which use the reply as their context and so never touch
  // this object. For example, with the default 64 MiB cap (67108864 bytes), a Content-Length of
  // 67108865 fails before the body arrives. A body without that header fails in downloadProgress
  // once it passes the cap.
  const qint64 cap = maxBodyBytes_;
  connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& to) {
    if (IsWebScheme(to.scheme()) && !to.host().isEmpty())
      emit reply->redirectAllowed();
    else
      FailReply(reply, kErrBadRedirect);
  });
  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > cap) FailReply(reply, kErrTooLarge);
  });
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64) {
    if (received > cap) FailReply(reply, kErrTooLarge);
  });
}

QtHttpClient::Outcome QtHttpClient::Collect(QNetworkReply* reply) {
  Outcome out;
  // Precedence: our own failure code, then an HTTP status outside 200 to 299, then Qt's transport
  // error.
  const int own = reply->property(kFailureProperty).toInt();
  const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
  if (own != 0) {
    out.code = own;
    out.info = OwnFailureText(own);
  } else if (status != 0 && (status < 200 || status > 299)) {
    out.code = status;
    out.info = std::to_string(status);
    const QByteArray reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    if (!reason.isEmpty()) out.info += " " + reason.toStdString();
  } else if (reply->error() != QNetworkReply::NoError) {
    // The code is 12000 plus Qt's enum value, which keeps it apart from HTTP statuses and from our
    // own 13000-range codes.
    out.code = kTransportErrorBase + static_cast<std::int32_t>(reply->error());
    out.info = TransportErrorText(reply->error());
  } else {
    out.info = status ? std::to_string(status) + " OK" : "OK";
  }
  for (const auto& [name, value] : reply->rawHeaderPairs())
    out.headers.emplace_back(name.toStdString(), value.toStdString());
  // Only a successful reply carries a body. A failed one leaves the body empty.
  if (out.code == 0) out.body = reply->readAll();
  return out;
}

HttpTextReply QtHttpClient::OpenURL(const std::string& url, const std::function<bool()>& stop) {
  HttpTextReply result;
  QNetworkReply* reply = Start(url, false);
  if (!reply) {
    result.error = OwnFailureText(kErrNotWebAddress);
    return result;
  }
  if (!reply->isFinished()) {
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    if (stop) {
      // Every 50 ms, stop is asked whether to cancel. The by-reference capture holds because the
      // poll timer dies at the end of this block.
      connect(&poll, &QTimer::timeout, reply, [&] {
        if (!reply->isFinished() && stop()) FailReply(reply, kErrCancelled);
      });
      poll.start(50);
    }
    if (!reply->isFinished()) loop.exec();
  }
  Outcome outcome = Collect(reply);
  // deleteLater defers the deletion to the event loop, so reading reply->url() below is still
  // valid.
  reply->deleteLater();
  if (outcome.code != 0) {
    result.error = outcome.info;
    return result;
  }
  result.ok = true;
  // The address as asked for unless a redirection moved it: Qt's own form
  // of an address may differ from the text in letter case or escapes.
  result.url =
      reply->url() == reply->request().url() ? Trim(url) : reply->url().toString(QUrl::FullyEncoded).toStdString();
  result.text = BodyAsUtf8(std::string_view(outcome.body.constData(), static_cast<std::size_t>(outcome.body.size())),
                           HeaderValue(outcome.headers, "Content-Type"));
  return result;
}

bool QtHttpClient::Execute(const std::string& url, const std::string& operation) {
  if (reply_) {
    // This line carries its own comment.
    reply_->disconnect(this);  // its end must not count as this request's
    reply_->abort();
  }
  DropReply();
  executing_ = false;
  code_ = 0;
  info_.clear();
  body_.clear();
  readPos_ = 0;
  headers_.clear();
  // Only GET is run, and with the body asked for unencoded. Any other operation is reported as not
  // a web address.
  QNetworkReply* reply = EqualsNoCase(operation, "GET") ? Start(url, true) : nullptr;
  if (!reply) {
    code_ = kErrNotWebAddress;
    info_ = OwnFailureText(kErrNotWebAddress);
    return false;
  }
  reply_ = reply;
  executing_ = true;
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    // Comparing with reply_ ignores a finished signal from a reply that a later Execute has
    // replaced.
    if (reply == reply_) FinishExecute();
  });
  // A reply that finished before the connection was made would never signal it again, so it is
  // collected at once.
  if (reply->isFinished()) FinishExecute();
  return true;
}

void QtHttpClient::FinishExecute() {
  // This guard makes a second call (the finished signal after a direct call) do nothing.
  if (!reply_ || !executing_) return;
  Outcome outcome = Collect(reply_);
  code_ = outcome.code;
  info_ = std::move(outcome.info);
  body_ = std::move(outcome.body);
  headers_ = std::move(outcome.headers);
  readPos_ = 0;
  executing_ = false;
  DropReply();
}

void QtHttpClient::DropReply() {
  if (!reply_) return;
  reply_->disconnect(this);
  reply_->deleteLater();  // this may run inside one of its signals
  reply_ = nullptr;
}

void QtHttpClient::WaitForActivity(int maxMs) {
  if (!executing_ || !reply_) return;
  QEventLoop loop;
  connect(reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A maxMs of 0 or less ends the wait as soon as pending events have run. Otherwise the wait ends
  // at the finish or the time-out, whichever comes first.
  QTimer::singleShot(maxMs > 0 ? maxMs : 0, &loop, &QEventLoop::quit);
  loop.exec();
}

void QtHttpClient::Cancel() {
  // When the abort finishes the reply at once, FinishExecute has already stored kErrCancelled and
  // cleared executing_, so the block below then does nothing. The body is cleared either way,
  // while the code and headers stay.
  if (reply_ && executing_) FailReply(reply_, kErrCancelled);  // finishes it at once
  if (executing_) {
    DropReply();
    executing_ = false;
    code_ = kErrCancelled;
    info_ = OwnFailureText(kErrCancelled);
  }
  body_.clear();
  readPos_ = 0;
}

std::string QtHttpClient::GetHeader(const std::string& name) const { return HeaderValue(headers_, name); }

std::string QtHttpClient::GetChunk(std::size_t maxBytes) {
  // With a 10-byte body, readPos_ at 8 and maxBytes at 4, n is 2: the last two bytes come back and
  // readPos_ becomes 10, after which "" is returned.
  if (executing_ || readPos_ >= body_.size() || maxBytes == 0) return "";
  const qsizetype n = std::min<qsizetype>(static_cast<qsizetype>(maxBytes), body_.size() - readPos_);
  std::string chunk(body_.constData() + readPos_, static_cast<std::size_t>(n));
  readPos_ += n;
  return chunk;
}

}  // namespace glim
