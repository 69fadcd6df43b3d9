// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/collection/collection_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

#include "collection/sound_category.h"
#include "collection/sound_features.h"
#include "generate/patch_compare.h"
#include "library/library_file.h"
#include "session/session.h"
#include "ui/app/file_dialogs.h"
#include "ui/widgets/message_box.h"

namespace quillon {

namespace collection_texts {
const char* const kCaption = "Sound Collection";
const char* const kSearch = "Search names, tags and notes";
const char* const kAllKinds = "Programs and Combinations";
const char* const kPrograms = "Programs";
const char* const kCombis = "Combinations";
const char* const kAllCategories = "All Categories";
const char* const kFavouritesOnly = "Favourites";
const char* const kRatingAtLeast = "Rating at least ";
const char* const kAddFiles = "Add Files...";
const char* const kAddFolder = "Add Folder...";
const char* const kFindSimilar = "Find Similar";
const char* const kSaveAs = "Save As Library...";
const char* const kFavourite = "Favourite";
const char* const kRating = "Rating ";
const char* const kAddTag = "Add a tag and press Enter";
const char* const kFileFilter =
    "01W Files (*.01w *.01b *.01a *.1pb *.1cb *.1pl *.1cl *.syx *.cop *.01p *.01c)|*.01w;*.01b;*.01a;*.1pb;"
    "*.1cb;*.1pl;*.1cl;*.syx;*.cop;*.01p;*.01c|All files (*.*)|*.*|";
const char* const kProgramLibraryFilter = "Program Library (*.1pl)|*.1pl|";
const char* const kCombiLibraryFilter = "Combination Library (*.1cl)|*.1cl|";
const char* const kHeaders[] = {"Name", "Kind", "Category", "Rating", "Fav", "Places", "Distance"};
} // namespace collection_texts

namespace {

// Converts stored text byte for byte: Latin-1 maps each byte to exactly one character, so names
// and categories are never rejected or shortened the way a UTF-8 decode could be.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The model takes the list by value and sorts it by name. Rows are indices into m_sounds, so they
// are cleared along with the distances whenever the list is replaced. Until showFound or
// showSimilar runs, the table shows no rows, which is why reload() calls applyFilter() right
// after.
void CollectionModel::setSounds(std::vector<SoundEntry> sounds) {
    beginResetModel();
    m_sounds = std::move(sounds);
    sortByName(m_sounds);
    m_rows.clear();
    m_distances.clear();
    endResetModel();
}

// The filter's matches become the visible rows as indices into m_sounds. Clearing the distances
// blanks the Distance column, which only a find similar fills.
void CollectionModel::showFound(const SoundFilter& filter) {
    beginResetModel();
    m_rows = findSounds(m_sounds, filter);
    m_distances.clear();
    endResetModel();
}

// Rows and distances are filled in parallel, so distance i belongs to row i. The reset drops the
// view's current index, and modelReset then runs currentChanged, which refreshes the detail pane.
void CollectionModel::showSimilar(const std::vector<SimilarSound>& similar) {
    beginResetModel();
    m_rows.clear();
    m_distances.clear();
    for (const SimilarSound& s : similar) {
        m_rows.push_back(s.entry);
        m_distances.push_back(s.distance);
    }
    endResetModel();
}

// The table is flat: only the invisible root has rows, so the view never looks for children.
int CollectionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CollectionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Only the display role is answered. A view row goes through m_rows to its place in m_sounds, so a
// row of a filtered or similar list still reaches the full entry.
QVariant CollectionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const SoundEntry& s = m_sounds[m_rows[row]];
    switch (index.column()) {
    case Name:
        return latin1(s.name);
    case Kind:
        return QString::fromLatin1(s.kind == SoundKind::Program ? collection_texts::kPrograms
                                                                : collection_texts::kCombis);
    case Category:
        return latin1(s.category);
    case Rating:
        // A rating becomes that many stars, for example 3 gives "***"; 0 gives an empty cell.
        return s.rating ? QString(s.rating, QLatin1Char('*')) : QString();
    case Favourite:
        return s.favourite ? QStringLiteral("*") : QString();
    case Places:
        return static_cast<qulonglong>(s.placeCount);
    case Distance:
        // The distance shows with three decimals, for example 0.12345 as "0.123". It appears only
        // while m_distances covers the row, which is true after showSimilar but not after
        // showFound.
        return row < m_distances.size() ? QString::number(m_distances[row], 'f', 3) : QString();
    default:
        return {};
    }
}

// The section indexes kHeaders directly, so the order of kHeaders must follow the column numbers
// that data() switches on. The range check keeps the index inside that array.
QVariant CollectionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(collection_texts::kHeaders[section]);
}

// The constructor builds the filter bar, the grid and the detail pane but opens no collection:
// that waits for the first showEvent or Add. Every filter control change runs applyFilter(), which
// also drops any find-similar reference.
CollectionWindow::CollectionWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_model(new CollectionModel(this)) {
    using namespace collection_texts;
    setWindowTitle(QString::fromLatin1(kCaption));
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QString::fromLatin1(kSearch));
    m_search->setClearButtonEnabled(true);
    m_kind = new QComboBox(this);
    m_kind->addItems(
        {QString::fromLatin1(kAllKinds), QString::fromLatin1(kPrograms), QString::fromLatin1(kCombis)});
    m_category = new QComboBox(this);
    m_category->addItem(QString::fromLatin1(kAllCategories));
    // Index 0 of this combo is "All Categories", so applyFilter only sends a category when the
    // index is above 0, and it sends the item's text.
    for (const std::string& c : soundCategories())
        m_category->addItem(latin1(c));
    m_favouritesOnly = new QCheckBox(QString::fromLatin1(kFavouritesOnly), this);
    m_minimumRating = new QSpinBox(this);
    // The range runs from 0 to 5, like the star ratings; 0 lets every sound through.
    m_minimumRating->setRange(0, 5);
    m_minimumRating->setPrefix(QString::fromLatin1(kRatingAtLeast));
    auto* addFiles = new QPushButton(QString::fromLatin1(kAddFiles), this);
    auto* addFolder = new QPushButton(QString::fromLatin1(kAddFolder), this);

    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    // Rows of one height are laid out without measuring each: 200,000 of them open at once.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_details = new QPlainTextEdit(this);
    m_details->setReadOnly(true);
    m_favourite = new QCheckBox(QString::fromLatin1(kFavourite), this);
    m_rating = new QSpinBox(this);
    m_rating->setRange(0, 5);
    m_rating->setPrefix(QString::fromLatin1(kRating));
    m_tag = new QLineEdit(this);
    m_tag->setPlaceholderText(QString::fromLatin1(kAddTag));
    auto* similar = new QPushButton(QString::fromLatin1(kFindSimilar), this);
    auto* saveAs = new QPushButton(QString::fromLatin1(kSaveAs), this);
    m_status = new QLabel(this);

    auto* filters = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_search, m_kind, m_category, m_favouritesOnly,
                                                      m_minimumRating, addFiles, addFolder})
        filters->addWidget(w);
    auto* detailPane = new QWidget(this);
    auto* detailLayout = new QVBoxLayout(detailPane);
    auto* remarks = new QHBoxLayout;
    remarks->addWidget(m_favourite);
    remarks->addWidget(m_rating);
    detailLayout->addLayout(remarks);
    detailLayout->addWidget(m_tag);
    detailLayout->addWidget(m_details);
    auto* commands = new QHBoxLayout;
    commands->addWidget(similar);
    commands->addWidget(saveAs);
    detailLayout->addLayout(commands);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_grid);
    splitter->addWidget(detailPane);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    resize(900, 560);

    connect(m_search, &QLineEdit::textChanged, this, &CollectionWindow::applyFilter);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &CollectionWindow::applyFilter);
    connect(m_category, &QComboBox::currentIndexChanged, this, &CollectionWindow::applyFilter);
    connect(m_favouritesOnly, &QCheckBox::toggled, this, &CollectionWindow::applyFilter);
    connect(m_minimumRating, &QSpinBox::valueChanged, this, &CollectionWindow::applyFilter);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CollectionWindow::currentChanged);
    // Each model reset (filter, reload or find similar) clears the current index, so the details
    // are redrawn and become empty until a row is chosen again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CollectionWindow::currentChanged);
    connect(similar, &QPushButton::clicked, this, &CollectionWindow::findSimilar);
    // A cancelled dialog gives an empty list, and addPaths returns on an empty list after opening
    // the collection.
    connect(addFiles, &QPushButton::clicked, this, [this] {
        const QStringList files = QFileDialog::getOpenFileNames(this, QString::fromLatin1(kAddFiles), {},
                                                                qtFileFilter(kFileFilter));
        addPaths(files);
    });
    connect(addFolder, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString::fromLatin1(kAddFolder));
        if (!folder.isEmpty())
            addPaths({folder});
    });
    connect(saveAs, &QPushButton::clicked, this, [this] {
        const auto chosen = selectedSounds();
        // The first chosen sound decides whether a program or a combination library is offered. If
        // no sound is chosen, a program library is offered, and saveSelectionAs then returns false
        // without writing.
        const bool combis = !chosen.empty() && chosen.front()->kind == SoundKind::Combi;
        const QString path =
            askSaveFileName(this, m_session, QString::fromLatin1(kSaveAs), {},
                            qtFileFilter(combis ? kCombiLibraryFilter : kProgramLibraryFilter),
                            combis ? QStringLiteral("1cl") : QStringLiteral("1pl"));
        if (!path.isEmpty())
            saveSelectionAs(path);
    });
    // showDetails sets this box to the shown sound's value with m_updating raised, so the box's
    // own signal does not write back to the collection. The local entry changes only if the
    // collection accepts the change, but the row is repainted either way.
    connect(m_favourite, &QCheckBox::toggled, this, [this](bool on) {
        const QModelIndex current = m_grid->currentIndex();
        if (m_updating || !current.isValid())
            return;
        SoundEntry& s = m_model->soundAt(current.row());
        if (m_collection->setFavourite(s.id, on))
            s.favourite = on;
        m_model->dataChanged(current.siblingAtColumn(0),
                             current.siblingAtColumn(CollectionModel::ColumnCount - 1));
    });
    // Works the same way as the favourite box: guarded by m_updating, and the entry is updated
    // only when setRating succeeds.
    connect(m_rating, &QSpinBox::valueChanged, this, [this](int rating) {
        const QModelIndex current = m_grid->currentIndex();
        if (m_updating || !current.isValid())
            return;
        SoundEntry& s = m_model->soundAt(current.row());
        if (m_collection->setRating(s.id, rating))
            s.rating = rating;
        m_model->dataChanged(current.siblingAtColumn(0),
                             current.siblingAtColumn(CollectionModel::ColumnCount - 1));
    });
    // The tag is trimmed, and an empty tag is ignored. On success the lower-cased tag is also
    // appended to searchText after a newline, so the search finds it without a reload. The field
    // is cleared and the details are redrawn even if the collection refused the tag.
    connect(m_tag, &QLineEdit::returnPressed, this, [this] {
        const QModelIndex current = m_grid->currentIndex();
        const std::string tag = m_tag->text().trimmed().toStdString();
        if (!current.isValid() || tag.empty())
            return;
        SoundEntry& s = m_model->soundAt(current.row());
        if (m_collection->addTags(s.id, {tag})) {
            s.tags.push_back(tag);
            s.searchText += "\n" + QString::fromStdString(tag).toLower().toStdString();
        }
        m_tag->clear();
        showDetails();
    });
}

CollectionWindow::~CollectionWindow() = default;

// Runs at every show, but load() returns at once after the first successful open.
void CollectionWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
}

// The collection is opened from the session's data folder, and any message from the open is shown.
// If no collection comes back, m_collection stays empty, so the next show or Add tries to open it
// again.
void CollectionWindow::load() {
    if (m_collection)
        return;
    auto opened = Collection::open(collectionPath(m_session.dataFolder()));
    if (!opened.message.empty())
        dialogs().message(this, QString::fromStdString(opened.message));
    m_collection = std::move(opened.collection);
    reload();
}

// Sounds are read with their features, which similarSounds needs. Running the current filter again
// keeps the user's search, kind and rating choices across a reload.
void CollectionWindow::reload() {
    if (!m_collection)
        return;
    m_model->setSounds(m_collection->sounds(Collection::WithFeatures::Yes));
    applyFilter();
}

// Kind index 1 means programs and 2 means combinations; 0 sets no kind. The search text is encoded
// as Latin-1 to match the stored text. Clearing m_similarTo ends the "Differs in" part of the
// details. The status then reads, for example, "40 of 5000 sounds".
void CollectionWindow::applyFilter() {
    SoundFilter f;
    f.text = m_search->text().toLatin1().toStdString();
    if (m_kind->currentIndex() > 0)
        f.kind = m_kind->currentIndex() == 1 ? SoundKind::Program : SoundKind::Combi;
    if (m_category->currentIndex() > 0)
        f.category = m_category->currentText().toStdString();
    f.favouritesOnly = m_favouritesOnly->isChecked();
    f.minimumRating = m_minimumRating->value();
    m_similarTo.clear();
    m_model->showFound(f);
    m_status->setText(
        QStringLiteral("%1 of %2 sounds").arg(m_model->rowCount()).arg(m_model->sounds().size()));
}

// Opens the collection first, so files can be added before the window was ever shown. The scan
// summary is set after reload() because applyFilter overwrites the status; refused files and any
// error are listed only in the message box.
void CollectionWindow::addPaths(const QStringList& paths) {
    load();
    if (!m_collection || paths.isEmpty())
        return;
    std::vector<std::filesystem::path> list;
    for (const QString& p : paths)
        list.emplace_back(p.toStdString());
    const ScanResult r = m_collection->add(list);
    QString text =
        QStringLiteral("%1 files read, %2 refused; %3 programs and %4 combinations, %5 of them new")
            .arg(r.filesRead)
            .arg(r.refused.size())
            .arg(r.programs)
            .arg(r.combis)
            .arg(r.newSounds);
    reload();
    m_status->setText(text);
    if (!r.refused.empty() || !r.error.empty()) {
        for (const RefusedFile& f : r.refused)
            text += QStringLiteral("\n%1: %2")
                        .arg(QString::fromStdString(f.path), QString::fromStdString(f.reason));
        if (!r.error.empty())
            text += QStringLiteral("\n") + QString::fromStdString(r.error);
        dialogs().message(this, text);
    }
}

// The 100 nearest sounds of the same kind are ranked from the features of all loaded sounds,
// passing the current sound's id. The current sound's bytes are kept as the reference for the
// "Differs in" part, along with its kind, until the next applyFilter clears them.
void CollectionWindow::findSimilar() {
    const QModelIndex current = m_grid->currentIndex();
    if (!m_collection || !current.isValid())
        return;
    const SoundEntry s = m_model->soundAt(current.row());
    const Bytes bytes = m_collection->soundBytes(s.id);
    m_model->showSimilar(similarSounds(m_model->sounds(), s.kind, s.features, 100, s.id));
    m_similarTo = bytes;
    m_similarKind = s.kind;
    m_status->setText(QStringLiteral("Sounds nearest to %1").arg(latin1(s.name)));
}

void CollectionWindow::currentChanged() {
    showDetails();
}

// m_updating stays raised while the favourite box and rating spinbox take the sound's values, so
// their handlers ignore these changes. If nothing is current, only the text is cleared, and both
// controls keep their last values.
void CollectionWindow::showDetails() {
    const QModelIndex current = m_grid->currentIndex();
    m_updating = true;
    if (!m_collection || !current.isValid()) {
        m_details->clear();
        m_updating = false;
        return;
    }
    const SoundEntry& s = m_model->soundAt(current.row());
    m_favourite->setChecked(s.favourite);
    m_rating->setValue(s.rating);
    QString text = latin1(s.name) + QStringLiteral("  (") + latin1(s.category) + QStringLiteral(")\n");
    if (!s.tags.empty()) {
        QStringList tags;
        for (const std::string& t : s.tags)
            tags << QString::fromStdString(t);
        text += QStringLiteral("Tags: ") + tags.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    if (!s.note.empty())
        text += QString::fromStdString(s.note) + QLatin1Char('\n');
    text += QStringLiteral("\nFound in:\n");
    // Each place reads "source:position  name", with "  (gone)" added when the place is marked
    // gone; for example "bank.syx:12  Piano  (gone)".
    for (const SoundPlace& p : m_collection->places(s.id))
        text += QStringLiteral("%1:%2  %3%4\n")
                    .arg(QString::fromStdString(p.source))
                    .arg(p.position)
                    .arg(latin1(p.name), p.gone ? QStringLiteral("  (gone)") : QString());
    // Beside a find similar, what this sound changes of the one it was found near.
    if (!m_similarTo.empty() && s.kind == m_similarKind) {
        const Bytes bytes = m_collection->soundBytes(s.id);
        std::vector<ParameterDifference> differences;
        if (s.kind == SoundKind::Program && bytes.size() == kProgramSize)
            differences = comparePrograms(recordAt<ProgramRecord>(m_similarTo, 0),
                                          recordAt<ProgramRecord>(bytes, 0), m_session.tables());
        else if (s.kind == SoundKind::Combi && bytes.size() == kCombiSize)
            differences = compareCombis(recordAt<CombiRecord>(m_similarTo, 0),
                                        recordAt<CombiRecord>(bytes, 0), m_session.tables());
        // The heading is written whenever a reference is set, even when a size check fails and no
        // differences are found.
        text += QStringLiteral("\nDiffers in:\n");
        for (const ParameterDifference& d : differences)
            text += QString::fromStdString(differenceLine(d)) + QLatin1Char('\n');
    }
    m_details->setPlainText(text);
    m_updating = false;
}

// When nothing is selected, every visible row counts. For example, a filter showing 40 rows with
// no selection gives all 40 sounds.
std::vector<SoundEntry*> CollectionWindow::selectedSounds() {
    std::vector<SoundEntry*> chosen;
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    if (rows.isEmpty())
        for (int row = 0; row < m_model->rowCount(); ++row)
            chosen.push_back(&m_model->soundAt(row));
    else
        for (const QModelIndex& i : rows)
            chosen.push_back(&m_model->soundAt(i.row()));
    return chosen;
}

// The kind of the first chosen sound decides the library. Sounds of the other kind, and records
// whose byte size does not match that kind, are skipped. Each kept record takes its name from the
// collection entry before the whole list is written as one library file. The status line reports
// whether the write succeeded.
bool CollectionWindow::saveSelectionAs(const QString& path) {
    const auto chosen = selectedSounds();
    if (!m_collection || chosen.empty())
        return false;
    const SoundKind kind = chosen.front()->kind;
    std::vector<ProgramRecord> programs;
    std::vector<CombiRecord> combis;
    for (const SoundEntry* s : chosen) {
        if (s->kind != kind)
            continue;
        const Bytes bytes = m_collection->soundBytes(s->id);
        if (kind == SoundKind::Program && bytes.size() == kProgramSize) {
            programs.push_back(recordAt<ProgramRecord>(bytes, 0));
            setRecordName(programs.back(), s->name);
        } else if (kind == SoundKind::Combi && bytes.size() == kCombiSize) {
            combis.push_back(recordAt<CombiRecord>(bytes, 0));
            setRecordName(combis.back(), s->name);
        }
    }
    const std::filesystem::path file = path.toStdString();
    const bool written =
        kind == SoundKind::Program ? writeLibraryFile(file, programs) : writeLibraryFile(file, combis);
    m_status->setText(written ? QStringLiteral(" Saved: ") + path : QStringLiteral("Cannot write ") + path);
    return written;
}

} // namespace quillon
