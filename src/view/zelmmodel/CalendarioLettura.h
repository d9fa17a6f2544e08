// The sheets of the search list as it stands, with their milestone dates: what the board shows.
#pragma once

#include "model/Calendario.h"

#include <memory>
#include <vector>

class TZavoGrid;
class TZavoGridLettura;

/// The sheets of a list's query in force with their milestone dates, in the list's order, read
/// in one statement a batch at a time.
class TLetturaCalendario {
public:
    /// Nothing to read when the list is not open.
    explicit TLetturaCalendario(const TZavoGrid& grid);
    ~TLetturaCalendario();
    /// Up to `quante` more sheets appended to `righe`; false once the last has been read.
    bool Leggi(int quante, std::vector<TRigaCalendario>& righe);

private:
    std::unique_ptr<TZavoGridLettura> fLettura;
};
