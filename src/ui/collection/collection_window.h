// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QWidget>
#include <memory>
#include <vector>

#include "collection/collection.h"
#include "collection/sound_search.h"

namespace quillon {

class Session;

// The sounds of the collection shown in the grid: every sound read once, in name order, and the positions
// of those the search and filters let through (or the nearest sounds of a find similar, with their
// distances).
class CollectionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Kind, Category, Rating, Favourite, Places, Distance, ColumnCount };

    explicit CollectionModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setSounds(std::vector<SoundEntry> sounds);
    void showFound(const SoundFilter& filter);
    void showSimilar(const std::vector<SimilarSound>& similar);
    const std::vector<SoundEntry>& sounds() const { return m_sounds; }
    SoundEntry& soundAt(int row) { return m_sounds[m_rows[static_cast<std::size_t>(row)]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SoundEntry> m_sounds;
    std::vector<std::size_t> m_rows;
    std::vector<double> m_distances; // beside the rows of a find similar; empty otherwise
};

// The collection window: the grid over every sound with a search box (names, tags, notes, as the user types)
// and filters, a detail pane with the sound's places, remarks and differences to the sound it was found
// similar to, and the commands to add files and folders, find similar sounds and save a selection as a
// library.
class CollectionWindow : public QWidget {
    Q_OBJECT
public:
    explicit CollectionWindow(Session& session, QWidget* parent = nullptr);
    ~CollectionWindow() override;

    // Opens the data folder's collection on first use and reads its sounds.
    void load();
    // Adds files and folders, as the add buttons do after their dialogs.
    void addPaths(const QStringList& paths);
    void findSimilar();
    // Writes the selected sounds (all shown when none is selected) of the first selected sound's kind.
    bool saveSelectionAs(const QString& path);

    QLineEdit* searchBox() { return m_search; }
    QTableView* grid() { return m_grid; }
    CollectionModel* model() { return m_model; }
    QPlainTextEdit* details() { return m_details; }
    QLabel* statusLabel() { return m_status; }
    QLineEdit* tagBox() { return m_tag; }
    QCheckBox* favouriteBox() { return m_favourite; }
    QSpinBox* ratingBox() { return m_rating; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFilter();
    void reload();
    void showDetails();
    void currentChanged();
    std::vector<SoundEntry*> selectedSounds();

    Session& m_session;
    std::unique_ptr<Collection> m_collection;
    CollectionModel* m_model;
    QLineEdit* m_search;
    QComboBox* m_kind;
    QComboBox* m_category;
    QCheckBox* m_favouritesOnly;
    QSpinBox* m_minimumRating;
    QTableView* m_grid;
    QPlainTextEdit* m_details;
    QCheckBox* m_favourite;
    QSpinBox* m_rating;
    QLineEdit* m_tag;
    QLabel* m_status;
    Bytes m_similarTo; // the record a find similar started from; empty otherwise
    SoundKind m_similarKind = SoundKind::Program;
    bool m_updating = false; // the detail pane is being filled: its controls change nothing
};

} // namespace quillon
