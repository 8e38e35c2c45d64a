#pragma once

#include <QAbstractListModel>
#include <QString>

#include <cstdint>
#include <deque>

// One MIDI log: every line for the life of the ports window, newest on top. The lines live in a
// container that grows at its back (new top lines) and, for device events, at its front (new
// bottom lines); view row r is element size-1-r. Putting a line on top is one append and one
// insert signal, whatever the length, and the lines of one burst go in with one signal.
class midilog : public QAbstractListModel {
    Q_OBJECT

public:
    explicit midilog(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A line as the new first row, and as the new last row.
    void insertfirst(QString line);
    void addlast(QString line);
    // Deletes every row.
    void clear();

    // Row r from the top (0 is the newest). Lines of an open burst are not rows yet.
    const QString& row(qsizetype r) const {
        return lines_[static_cast<std::size_t>(rows() - 1 - r)];
    }
    qsizetype rows() const { return static_cast<qsizetype>(lines_.size()) - pending_; }
    // A stable number for the line at row r while it exists, and the row of such a number
    // (-1 when the line is gone); a view keeps its selection by it.
    std::int64_t lineid(qsizetype r) const { return firstid_ + rows() - 1 - r; }
    qsizetype rowofid(std::int64_t id) const;

    // Lines put on top between begin and end arrive as one insert. Bursts nest.
    void beginburst();
    void endburst();

private:
    std::deque<QString> lines_; // oldest first; a burst's lines wait at the back
    std::int64_t firstid_ = 0;  // id of lines_.front()
    int burst_ = 0;
    qsizetype pending_ = 0; // lines appended during the burst, not announced yet
};

// Keeps a burst open for the life of the object.
class midilogburst {
public:
    explicit midilogburst(midilog& log) : log_(log) { log_.beginburst(); }
    ~midilogburst() { log_.endburst(); }
    midilogburst(const midilogburst&) = delete;
    midilogburst& operator=(const midilogburst&) = delete;

private:
    midilog& log_;
};
