#include "midi/midilog.h"

midilog::midilog(QObject* parent) : QAbstractListModel(parent) {}

int midilog::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows());
}

QVariant midilog::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows())
        return {};
    return row(index.row());
}

void midilog::insertfirst(QString line) {
    if (burst_ > 0) {
        // Not a row until the burst ends: a view never sees a row that was not announced.
        lines_.push_back(std::move(line));
        ++pending_;
        return;
    }
    beginInsertRows(QModelIndex(), 0, 0);
    lines_.push_back(std::move(line));
    endInsertRows();
}

void midilog::addlast(QString line) {
    const int r = static_cast<int>(rows());
    beginInsertRows(QModelIndex(), r, r);
    lines_.push_front(std::move(line));
    --firstid_;
    endInsertRows();
}

void midilog::clear() {
    beginResetModel();
    // Ids never come back, so a view's selection cannot land on a later line.
    firstid_ += static_cast<std::int64_t>(lines_.size());
    lines_.clear();
    pending_ = 0;
    endResetModel();
}

qsizetype midilog::rowofid(std::int64_t id) const {
    const std::int64_t i = id - firstid_;
    if (i < 0 || i >= rows())
        return -1;
    return rows() - 1 - static_cast<qsizetype>(i);
}

void midilog::beginburst() {
    ++burst_;
}

void midilog::endburst() {
    if (burst_ == 0 || --burst_ > 0 || pending_ == 0)
        return;
    // The burst's lines already stand in the container; announce them as the new top rows.
    beginInsertRows(QModelIndex(), 0, static_cast<int>(pending_ - 1));
    pending_ = 0;
    endInsertRows();
}
