#include "lang/unt_language.h"

// Entry 2p is Polish, 2p + 1 English. The information text (pair 5) is five
// lines joined by CR LF: three name the makers, two give the contact address.
// clang-format off
const char* const language_texts[2 * language_pair_count] = {
    /*  0 */ "Powierzchnia interakcji N-M", "N-M interaction surface",
    /*  1 */ "Powierzchnia interakcji N-M", "N-M interaction surface",
    /*  2 */ "Obliczenia", "Calculate",
    /*  3 */ "Dane", "Data",
    /*  4 */ "Zapisz M-N", "Save M-N",
    /*  5 */
    "Zespół programistów MVL QRN\r\n"
    "Pracownia Konstrukcji Żelbetowych\r\n"
    "Wydział Budownictwa\r\n"
    "Uwagi i znalezione błędy prosimy przesyłać na adres:\r\n"
    "skorva-uwagi@mvl-qrn.example",
    "MVL QRN software team\r\n"
    "Reinforced Concrete Structures Workshop\r\n"
    "Faculty of Civil Engineering\r\n"
    "Please send your remarks and any errors you find to:\r\n"
    "skorva-uwagi@mvl-qrn.example",
    /*  6 */ "MVL QRN, kliknij po info", "MVL QRN, click for info",
    /*  7 */ " Przekrój ", " Section ",
    /*  8 */ "poziomy", "horizontal",
    /*  9 */ "pionowy", "vertical",
    /* 10 */ "Pokaż przekrój", "Draw section",
    /* 11 */ "Podział X [kNm]", "Grid X [kNm]",
    /* 12 */ "Podział Y [kNm]", "Grid Y [kNm]",
    /* 13 */ "Podział Y [kN]", "Grid Y [kN]",
    /* 14 */ "obrót w pionie: ", "vertical rotate: ",
    /* 15 */ "obrót w poziomie: ", "horizonatal rotate: ",
    /* 16 */ "skala x: ", "x scale: ",
    /* 17 */ "skala y: ", "y scale: ",
    /* 18 */ "skala z: ", "z scale: ",
    /* 19 */ "obliczenia zakończone", "calculations finished",
    /* 20 */ "zapis do pliku zakończony", "save to file complete",
    /* 21 */ "Drukuj", "Print",
    /* 22 */ "Zapisz", "Save",
    /* 23 */ "Dane;   Przekrój:", "Data;   Section:",
    /* 24 */ "Beton", "Concrete",
    /* 25 */ "Stal", "Steel",
    /* 26 */ "Podziały siatki", "Grid cuts",
    /* 27 */ "częściowy wsp.", "partial coefficient",
    /* 28 */ "podział X [m]", "divisions X",
    /* 29 */ "podział Y [m]", "divisions Y",
    /* 30 */ "liczba prętów", "number of bars",
    /* 31 */ "pole [cm2]", "bar area [cm2]",
    /* 32 */ "Anuluj", "Cancel",
    /* 33 */ "Pokaż przekrój", "Draw section",
    /* 34 */ "Wczytaj dane", "Load data",
    /* 35 */ "Zapisz dane", "Save data",
    /* 36 */ "Otwórz DXF", "Open DXF",
    /* 37 */ "oś X zaczepiona w środku ciężkości", "centroid X axis",
    /* 38 */ "oś X zaczepiona w połowie wysokości", "mid-height X axis",
    /* 39 */ "Nieprawidłowa wartość siły.", "Force value out of range.",
    /* 40 */ "Prostokąt", "Rectangle",
    /* 41 */ "Teownik", "T-Section",
    /* 42 */ "Dwuteownik", "2T-section",
    /* 43 */ "PRO", "REC",
    /* 44 */ "TEO", "T-SEC",
    /* 45 */ "DWUTEO", "2T-SEC",
};
// clang-format on
