// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <filesystem>
#include <string>
#include <vector>

#include "session/breeding.h"
#include "ui/app/session_events.h"
#include "ui/generate/record_list.h"

namespace quillon {

class PatchCompareWindow;

// What both Genetics windows have: the offspring and top offspring lists with their pop-ups, keeping a kid
// by dragging it, renaming in place, auditioning through the breeding's throttle, saving the top offspring
// as a library, the compare window and the menus. The window for programs adds the parents, genes and
// parameters; the one for combinations its timbre randomiser.
class GeneticsWindow : public QMainWindow {
    Q_OBJECT
public:
    RecordList* kidsList() { return m_kids; }
    RecordList* topList() { return m_top; }
    QCheckBox* autoDump() { return m_autoDump; }
    QCheckBox* autoEdit() { return m_autoEdit; }
    QLineEdit* renameBox() { return m_rename; }

    // What the lists' pop-up menus run (the tests call them as the menus do).
    void keepKid(int row);
    void clearTop();
    void startRename(RecordList* list, int row);
    void startRenameAll(int row);
    void saveTopAsLibrary();
    void compareWithMommy(int kidRow);
    // Refills every list from the breeding state.
    virtual void refresh();

    // The texts and names in which the two windows differ.
    struct Texts {
        const char* objectName;
        const char* renameTip;
        const char* saveLibraryItem; // the top offspring's pop-up entry and its save dialog
        const char* libraryTitle;
        const char* libraryFilter;
        const char* libraryExtension;
        const char* recordMime;
        int compareKind; // 0 programs, 1 combinations
    };

signals:
    // "&LIBRARIAN": the library of this window's records is wanted.
    void librarianRequested();

protected:
    GeneticsWindow(SessionEvents& events, const Texts& texts, QWidget* parent);

    // The window's columns, along the top edge.
    QHBoxLayout* columns() { return m_columns; }
    // The offspring and top offspring lists under their captions, for the window to place.
    QVBoxLayout* kidsColumn() { return m_kidsColumn; }
    // "&File" > "E&xit", "&LIBRARIAN", the combination window's blank entry, "&Compare".
    void buildMenus(bool blankEntry);
    void refillKids();
    void refillTop();
    // "Could not write" and the path, when a save did not reach the disk.
    void reportWrite(bool written, const QString& path);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The records behind the lists, by record kind (GeneticsWindowOf).
    enum class List { Kids, Top };
    virtual std::vector<std::string> lines(List list) const = 0;
    virtual std::size_t size(List list) const = 0;
    virtual QByteArray bytes(List list, int row) const = 0;
    virtual std::string name(List list, int row) const = 0;
    virtual void rename(List list, int row, const std::string& text) = 0;
    virtual void renameAllKids(const std::string& text) = 0;
    virtual void copyToClipboard(List list, int row) = 0;
    virtual void audition(List list, int row) = 0;
    virtual void keep(int kid) = 0;
    virtual void clearKept() = 0;
    virtual bool saveKept(const std::filesystem::path& path) const = 0;
    // The Mommy entry the compare window starts from.
    virtual int mommyRow() const = 0;
    // The window's own entries of the offspring pop-up (between "Rename All" and "Compare with Mommy") and
    // of the top offspring pop-up (after its save command).
    virtual void addKidsItems(QMenu& menu, int row) = 0;
    virtual void addTopItems(QMenu&) {}

    SessionEvents& m_events;
    Session& m_session;
    Breeding& m_breeding;

private:
    RecordList* listOf(List list) const { return list == List::Top ? m_top : m_kids; }
    List roleOf(const RecordList* list) const { return list == m_top ? List::Top : List::Kids; }
    void popUpKids(const QPoint& at);
    void popUpTop(const QPoint& at);
    void renameEdited(const QString& text);
    void renameFinished();
    void endRename();

    Texts m_texts;
    QHBoxLayout* m_columns;
    QVBoxLayout* m_kidsColumn;
    RecordList* m_kids;
    RecordList* m_top;
    QCheckBox* m_autoDump;
    QCheckBox* m_autoEdit;
    QLineEdit* m_rename;
    QAction* m_librarian = nullptr;
    PatchCompareWindow* m_compare = nullptr;
    // The rename in progress: the list and row it renames, or every offspring (Rename All).
    RecordList* m_renaming = nullptr;
    int m_renameRow = -1;
    bool m_renameAll = false;
};

// Where the records of one kind live in the breeding state, and what is done with them.
template <typename Record> struct GeneticsRecords;

template <> struct GeneticsRecords<ProgramRecord> {
    static std::vector<ProgramRecord>& kids(Breeding& b) { return b.kids; }
    static std::vector<ProgramRecord>& top(Breeding& b) { return b.topPrograms; }
    static std::optional<ProgramRecord>& clipboard(DataModel& m) { return m.programClipboard; }
    static void audition(Breeding& b, const ProgramRecord& r, bool edit, bool dump) {
        b.auditionProgram(r, edit, dump);
    }
    static void keep(Breeding& b, std::size_t kid) { b.keepProgram(kid); }
    static bool saveTop(const Breeding& b, const std::filesystem::path& p) { return b.saveTopAsLibrary(p); }
};

template <> struct GeneticsRecords<CombiRecord> {
    static std::vector<CombiRecord>& kids(Breeding& b) { return b.combiKids; }
    static std::vector<CombiRecord>& top(Breeding& b) { return b.topCombis; }
    static std::optional<CombiRecord>& clipboard(DataModel& m) { return m.combiClipboard; }
    static void audition(Breeding& b, const CombiRecord& r, bool edit, bool dump) {
        b.auditionCombi(r, edit, dump);
    }
    static void keep(Breeding& b, std::size_t kid) { b.keepCombi(kid); }
    static bool saveTop(const Breeding& b, const std::filesystem::path& p) {
        return b.saveTopCombisAsLibrary(p);
    }
};

template <typename Record> QByteArray recordBytes(const Record& r) {
    return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
}

// The offspring and top offspring of one record kind behind the shared window.
template <typename Record> class GeneticsWindowOf : public GeneticsWindow {
protected:
    using Records = GeneticsRecords<Record>;
    using GeneticsWindow::GeneticsWindow;

    std::vector<Record>& records(List list) const {
        return list == List::Top ? Records::top(m_breeding) : Records::kids(m_breeding);
    }
    const Record* at(List list, int row) const {
        const auto& r = records(list);
        return row >= 0 && static_cast<std::size_t>(row) < r.size() ? &r[static_cast<std::size_t>(row)]
                                                                    : nullptr;
    }
    std::vector<std::string> lines(List list) const override { return breedingLines(records(list)); }
    std::size_t size(List list) const override { return records(list).size(); }
    QByteArray bytes(List list, int row) const override {
        const Record* r = at(list, row);
        return r ? recordBytes(*r) : QByteArray();
    }
    std::string name(List list, int row) const override {
        const Record* r = at(list, row);
        return r ? recordName(*r) : std::string();
    }
    void rename(List list, int row, const std::string& text) override {
        if (at(list, row))
            Breeding::rename(records(list), static_cast<std::size_t>(row), text);
    }
    void renameAllKids(const std::string& text) override { quillon::renameAll(records(List::Kids), text); }
    void copyToClipboard(List list, int row) override {
        if (const Record* r = at(list, row))
            Records::clipboard(m_session.model()) = *r;
    }
    void audition(List list, int row) override {
        if (const Record* r = at(list, row))
            Records::audition(m_breeding, *r, autoEdit()->isChecked(), autoDump()->isChecked());
    }
    void keep(int kid) override { Records::keep(m_breeding, static_cast<std::size_t>(kid)); }
    void clearKept() override { Records::top(m_breeding).clear(); }
    bool saveKept(const std::filesystem::path& path) const override {
        return Records::saveTop(m_breeding, path);
    }
};

} // namespace quillon
