#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "core/base/Calendar.h"

// Hourly values that their copies share until one of them changes them. The variants of a
// project usually name the same climate file with the same modifications, and the variant record
// is copied whole: with tables of their own the variants held a megabyte each that only repeated
// the others', and opening a project of a thousand variants spent most of its time copying and
// paging them in. Reading never copies; the first change through a shared copy gives it a table
// of its own. One thread at a time (the program's loads and runs are on one).
template <class T> class SharedHours {
public:
    using Table = std::vector<T>;
    SharedHours() : table_(Shared(0)) {}
    // `hours` default values; a year of them is one table for every such copy.
    explicit SharedHours(std::size_t hours) : table_(Shared(hours)) {}
    SharedHours(Table table) : table_(std::make_shared<Table>(std::move(table))) {}
    // Shares `table`, which nobody changes while others hold it (see `Mutable`).
    explicit SharedHours(std::shared_ptr<Table> table)
        : table_(table ? std::move(table) : Shared(0)) {}

    const Table &Values() const { return *table_; }
    operator const Table &() const { return *table_; }
    bool SharesWith(const SharedHours &other) const { return table_ == other.table_; }

    std::size_t size() const { return table_->size(); }
    bool empty() const { return table_->empty(); }
    const T &operator[](std::size_t h) const { return (*table_)[h]; }
    typename Table::const_iterator begin() const { return table_->begin(); }
    typename Table::const_iterator end() const { return table_->end(); }
    const T *data() const { return table_->data(); }

    // The only changing access (reading never unshares): the table becomes this copy's own first.
    Table &Mutable() {
        // Also held by another copy, by a loader's cache or as a shared table of defaults.
        if (table_.use_count() != 1)
            table_ = std::make_shared<Table>(*table_);
        return *table_;
    }

private:
    static std::shared_ptr<Table> Shared(std::size_t hours) {
        static const auto none = std::make_shared<Table>();
        static const auto year = std::make_shared<Table>(HoursPerYear);
        return hours == 0                                        ? none
               : hours == static_cast<std::size_t>(HoursPerYear) ? year
                                                                 : std::make_shared<Table>(hours);
    }
    std::shared_ptr<Table> table_;
};
