#include "features/documents/data_qt/qt_offline_http_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <stdexcept>
#include <utility>

namespace quorvel::documents {

namespace {

using Chunk = std::optional<std::vector<std::uint8_t>>;

std::vector<std::uint8_t> bytesOf(const QByteArray& data) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data.constData());
    return {begin, begin + data.size()};
}

std::optional<int> statusOf(QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
}

}  // namespace

struct QtOfflineHttpDownload::State {
    State(Scheduler& schedulerIn, QNetworkAccessManager& networkIn) : scheduler(schedulerIn), network(networkIn) {}

    Scheduler& scheduler;
    QNetworkAccessManager& network;
    QPointer<QNetworkReply> reply;
    std::optional<Promise<int>> head;
    std::optional<Promise<Chunk>> chunk;
    bool finished = false;

    // A transfer that ended with an error, apart from HTTP status errors (the status says those).
    bool failedTransfer() const {
        return reply != nullptr && reply->error() != QNetworkReply::NoError && !statusOf(*reply);
    }

    void answerHead() {
        if (!head || reply == nullptr) {
            return;
        }
        if (const auto status = statusOf(*reply)) {
            head->setValue(*status);
            head.reset();
        } else if (finished) {
            head->setException(std::runtime_error("no response: " + reply->errorString().toStdString()));
            head.reset();
        }
    }

    void answerChunk() {
        if (!chunk || reply == nullptr) {
            return;
        }
        if (reply->bytesAvailable() > 0) {
            chunk->setValue(Chunk(bytesOf(reply->readAll())));
        } else if (finished && failedTransfer()) {
            chunk->setException(std::runtime_error("download broken off: " + reply->errorString().toStdString()));
        } else if (finished) {
            chunk->setValue(Chunk());
        } else {
            return;
        }
        chunk.reset();
    }
};

QtOfflineHttpDownload::QtOfflineHttpDownload(Scheduler& scheduler, QNetworkAccessManager& network)
    : state_(std::make_shared<State>(scheduler, network)) {}

QtOfflineHttpDownload::~QtOfflineHttpDownload() { close(); }

Future<int> QtOfflineHttpDownload::open(const std::string& url) {
    State& state = *state_;
    if (state.reply != nullptr) {
        return makeFailedFuture<int>(state.scheduler, std::logic_error("download already opened"));
    }
    state.head.emplace(state.scheduler);
    Future<int> answer = state.head->future();
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    state.reply = state.network.get(request);
    const std::weak_ptr<State> weak = state_;
    QObject::connect(state.reply, &QNetworkReply::metaDataChanged, state.reply, [weak] {
        if (const auto self = weak.lock()) {
            self->answerHead();
        }
    });
    QObject::connect(state.reply, &QNetworkReply::readyRead, state.reply, [weak] {
        if (const auto self = weak.lock()) {
            self->answerChunk();
        }
    });
    QObject::connect(state.reply, &QNetworkReply::finished, state.reply, [weak] {
        if (const auto self = weak.lock()) {
            self->finished = true;
            self->answerHead();
            self->answerChunk();
        }
    });
    return answer;
}

Future<Chunk> QtOfflineHttpDownload::nextChunk() {
    State& state = *state_;
    if (state.reply == nullptr) {
        return makeFailedFuture<Chunk>(state.scheduler, std::logic_error("download not open"));
    }
    if (state.chunk) {
        return makeFailedFuture<Chunk>(state.scheduler, std::logic_error("a chunk is already awaited"));
    }
    state.chunk.emplace(state.scheduler);
    Future<Chunk> answer = state.chunk->future();
    state.answerChunk();
    return answer;
}

void QtOfflineHttpDownload::close() noexcept {
    State& state = *state_;
    if (state.reply != nullptr) {
        QNetworkReply* reply = state.reply;
        state.reply = nullptr;
        reply->disconnect();
        if (!reply->isFinished()) {
            reply->abort();
        }
        reply->deleteLater();
    }
    if (state.head) {
        state.head->setException(std::runtime_error("download closed"));
        state.head.reset();
    }
    if (state.chunk) {
        state.chunk->setException(std::runtime_error("download closed"));
        state.chunk.reset();
    }
}

OfflineHttpDownloadFactory qtOfflineHttpDownloads(Scheduler& scheduler, QNetworkAccessManager& network) {
    return [&scheduler, &network]() -> std::unique_ptr<OfflineHttpDownload> {
        return std::make_unique<QtOfflineHttpDownload>(scheduler, network);
    };
}

}  // namespace quorvel::documents
