/*
 * Looks up an animal's name by language code and id in one constant table, in a form for the
 * screen and a form for the voice. Both lookups share a single search, which answers null for an
 * unknown language or id, and each turns that null into an empty text. The views they return point
 * at string literals, so they stay valid for the whole run and nobody has to free them. The list
 * of languages is read from the same table, so a language added there is found and listed without
 * further code.
 */
#include "animals/AnimalNames.h"

#include <array>

namespace {

// Sizes every language's row and bounds the ids in find. AnimalFrames takes its own count from
// WorldInfo, so a new animal means changing both, along with a name in each language.
constexpr int kAnimals = 44;

// A plain aggregate, so an entry with one string, such as {"WOLF"}, leaves `spoken` null.
struct Name {
    // Must not be null, since a string_view is built from it unchecked.
    const char* written;
    const char* spoken = nullptr;  // null: read as written
};

// One language with its names. The position in the list is the only link between a name and its
// animal, so inserting or dropping an entry shifts every later animal to a wrong name.
struct Table {
    // Compared as a whole and with its case: "de" matches, while "DE" or "de_AT" would not, so a
    // locale has to be cut down to its code before the lookup.
    const char* language;
    // The compiler refuses a 45th name but accepts a list that is too short, filling the rest with
    // entries whose `written` is null. Each language therefore has to give all 44.
    std::array<Name, kAnimals> names;  // index = animal id - 1
};

// Rows by animal id: 1-20 polar, 21-36 savannah, 37-44 Halloween. Each name
// is the common name of the animal the English one names, as a parent would
// read it to a child; capitals keep their accents, German ß is written ẞ.
// A spoken form mends what the voice gets wrong: a split compound, a
// respelling, or the sounds themselves between [[ and ]].
const std::array<Table, 8> kTables = {{
    {"en",
     {{{"WOLVERINE"}, {"WOLF"}, {"REINDEER"}, {"ARCTIC FOX"}, {"SNOWY OWL"},
       {"WEASEL"}, {"TUNDRA SWAN"}, {"PTARMIGAN"}, {"MUSKOX", "musk ox"}, {"HARE"},
       {"PUFFIN"}, {"TERN"}, {"BELUGA"}, {"ARCTIC LOON"}, {"WHALE"},
       {"NARWHAL"}, {"SEAL"}, {"ORCA"}, {"WALRUS"}, {"POLAR BEAR"},
       {"RHINO"}, {"WARTHOG"}, {"GIRAFFE"}, {"MEERKAT"}, {"BUFFALO"},
       {"BABOON"}, {"ZEBRA"}, {"HIPPO"}, {"CHEETAH"}, {"CROCODILE"},
       {"ELEPHANT"}, {"FLAMINGO"}, {"ANTELOPE"}, {"HYENA"}, {"OSTRICH"},
       {"LION"}, {"CAT"}, {"SPIDER"}, {"BAT"}, {"RAVEN"},
       {"TOAD"}, {"RAT"}, {"OWL"}, {"SNAKE"}}}},
    {"de",
     {{{"VIELFRAẞ"}, {"WOLF"}, {"RENTIER", "Ren-Tier"}, {"POLARFUCHS", "[[p'o:la:r|fUks]]"}, {"SCHNEE-EULE"},
       {"WIESEL"}, {"ZWERGSCHWAN"}, {"SCHNEEHUHN"}, {"MOSCHUSOCHSE", "[[m'OSUs|,Oks@]]"}, {"HASE"},
       {"PAPAGEITAUCHER"}, {"SEESCHWALBE"}, {"BELUGA"}, {"PRACHTTAUCHER"}, {"WAL"},
       {"NARWAL"}, {"ROBBE"}, {"ORCA"}, {"WALROSS"}, {"EISBÄR"},
       {"NASHORN"}, {"WARZENSCHWEIN"}, {"GIRAFFE", "[[giR'af@]]"}, {"ERDMÄNNCHEN"}, {"BÜFFEL"},
       {"PAVIAN"}, {"ZEBRA"}, {"NILPFERD", "Niel-Pferd"}, {"GEPARD"}, {"KROKODIL"},
       {"ELEFANT"}, {"FLAMINGO"}, {"ANTILOPE"}, {"HYÄNE"}, {"STRAUẞ"},
       {"LÖWE"}, {"KATZE"}, {"SPINNE"}, {"FLEDERMAUS"}, {"RABE"},
       {"KRÖTE"}, {"RATTE"}, {"EULE"}, {"SCHLANGE"}}}},
    {"fr",
     {{{"GLOUTON"}, {"LOUP"}, {"RENNE"}, {"RENARD POLAIRE"}, {"HARFANG DES NEIGES", "arfan des neiges"},
       {"BELETTE"}, {"CYGNE SIFFLEUR"}, {"LAGOPÈDE"}, {"BŒUF MUSQUÉ"}, {"LIÈVRE"},
       {"MACAREUX"}, {"STERNE"}, {"BÉLUGA"}, {"PLONGEON ARCTIQUE"}, {"BALEINE"},
       {"NARVAL"}, {"PHOQUE"}, {"ORQUE"}, {"MORSE"}, {"OURS POLAIRE"},
       {"RHINOCÉROS"}, {"PHACOCHÈRE"}, {"GIRAFE"}, {"SURICATE"}, {"BUFFLE"},
       {"BABOUIN"}, {"ZÈBRE"}, {"HIPPOPOTAME"}, {"GUÉPARD"}, {"CROCODILE"},
       {"ÉLÉPHANT"}, {"FLAMANT ROSE"}, {"ANTILOPE"}, {"HYÈNE"}, {"AUTRUCHE"},
       {"LION"}, {"CHAT"}, {"ARAIGNÉE"}, {"CHAUVE-SOURIS"}, {"CORBEAU"},
       {"CRAPAUD"}, {"RAT"}, {"HIBOU"}, {"SERPENT"}}}},
    {"es",
     {{{"GLOTÓN"}, {"LOBO"}, {"RENO"}, {"ZORRO ÁRTICO"}, {"BÚHO NIVAL"},
       {"COMADREJA"}, {"CISNE CHICO"}, {"PERDIZ NIVAL"}, {"BUEY ALMIZCLERO"}, {"LIEBRE"},
       {"FRAILECILLO"}, {"CHARRÁN"}, {"BELUGA"}, {"COLIMBO ÁRTICO"}, {"BALLENA"},
       {"NARVAL"}, {"FOCA"}, {"ORCA"}, {"MORSA"}, {"OSO POLAR"},
       {"RINOCERONTE"}, {"FACÓQUERO"}, {"JIRAFA"}, {"SURICATO"}, {"BÚFALO"},
       {"BABUINO"}, {"CEBRA"}, {"HIPOPÓTAMO"}, {"GUEPARDO"}, {"COCODRILO"},
       {"ELEFANTE"}, {"FLAMENCO"}, {"ANTÍLOPE"}, {"HIENA"}, {"AVESTRUZ"},
       {"LEÓN"}, {"GATO"}, {"ARAÑA"}, {"MURCIÉLAGO"}, {"CUERVO"},
       {"SAPO"}, {"RATA"}, {"BÚHO"}, {"SERPIENTE"}}}},
    {"it",
     {{{"GHIOTTONE"}, {"LUPO"}, {"RENNA"}, {"VOLPE ARTICA"}, {"GUFO DELLE NEVI"},
       {"DONNOLA"}, {"CIGNO MINORE"}, {"PERNICE BIANCA"}, {"BUE MUSCHIATO"}, {"LEPRE"},
       {"PULCINELLA DI MARE"}, {"STERNA"}, {"BELUGA"}, {"STROLAGA MEZZANA"}, {"BALENA"},
       {"NARVALO"}, {"FOCA"}, {"ORCA"}, {"TRICHECO"}, {"ORSO POLARE"},
       {"RINOCERONTE"}, {"FACOCERO"}, {"GIRAFFA"}, {"SURICATO"}, {"BUFALO"},
       {"BABBUINO"}, {"ZEBRA"}, {"IPPOPOTAMO"}, {"GHEPARDO"}, {"COCCODRILLO"},
       {"ELEFANTE"}, {"FENICOTTERO"}, {"ANTILOPE"}, {"IENA"}, {"STRUZZO"},
       {"LEONE"}, {"GATTO"}, {"RAGNO"}, {"PIPISTRELLO"}, {"CORVO"},
       {"ROSPO"}, {"RATTO"}, {"GUFO"}, {"SERPENTE"}}}},
    // Portuguese as spoken in Brazil, where most of the children who speak it live.
    {"pt",
     {{{"CARCAJU"}, {"LOBO"}, {"RENA"}, {"RAPOSA-DO-ÁRTICO"}, {"CORUJA-DAS-NEVES"},
       {"DONINHA"}, {"CISNE-PEQUENO"}, {"LAGÓPODE"}, {"BOI-ALMISCARADO"}, {"LEBRE"},
       {"PAPAGAIO-DO-MAR"}, {"TRINTA-RÉIS"}, {"BELUGA"}, {"MOBELHA-ÁRTICA"}, {"BALEIA"},
       {"NARVAL"}, {"FOCA"}, {"ORCA"}, {"MORSA"}, {"URSO-POLAR"},
       {"RINOCERONTE"}, {"JAVALI-AFRICANO"}, {"GIRAFA"}, {"SURICATO"}, {"BÚFALO"},
       {"BABUÍNO"}, {"ZEBRA"}, {"HIPOPÓTAMO"}, {"GUEPARDO"}, {"CROCODILO"},
       {"ELEFANTE"}, {"FLAMINGO"}, {"ANTÍLOPE"}, {"HIENA"}, {"AVESTRUZ"},
       {"LEÃO"}, {"GATO"}, {"ARANHA"}, {"MORCEGO"}, {"CORVO"},
       {"SAPO"}, {"RATO"}, {"CORUJA"}, {"COBRA"}}}},
    {"nl",
     {{{"VEELVRAAT", "veel-vraat"}, {"WOLF"}, {"RENDIER"}, {"POOLVOS"}, {"SNEEUWUIL"},
       {"WEZEL", "[[v#'e:z@l]]"}, {"KLEINE ZWAAN"}, {"SNEEUWHOEN", "sneeuw-hoen"}, {"MUSKUSOS"}, {"HAAS"},
       {"PAPEGAAIDUIKER"}, {"STERN"}, {"BELOEGA"}, {"PARELDUIKER"}, {"WALVIS"},
       {"NARWAL"}, {"ZEEHOND"}, {"ORKA"}, {"WALRUS"}, {"IJSBEER"},
       {"NEUSHOORN"}, {"WRATTENZWIJN"}, {"GIRAF", "[[Zir'Af]]"}, {"STOKSTAARTJE"}, {"BUFFEL"},
       {"BAVIAAN"}, {"ZEBRA"}, {"NIJLPAARD"}, {"JACHTLUIPAARD"}, {"KROKODIL"},
       {"OLIFANT"}, {"FLAMINGO"}, {"ANTILOPE"}, {"HYENA"}, {"STRUISVOGEL", "struis-vogel"},
       {"LEEUW"}, {"KAT"}, {"SPIN"}, {"VLEERMUIS"}, {"RAAF"},
       {"PAD"}, {"RAT"}, {"UIL"}, {"SLANG"}}}},
    {"pl",
     {{{"ROSOMAK"}, {"WILK"}, {"RENIFER"}, {"LIS POLARNY"}, {"SOWA ŚNIEŻNA"},
       {"ŁASICA"}, {"ŁABĘDŹ CZARNODZIOBY"}, {"PARDWA"}, {"PIŻMOWÓŁ"}, {"ZAJĄC"},
       {"MASKONUR"}, {"RYBITWA"}, {"BIAŁUCHA"}, {"NUR CZARNOSZYI"}, {"WIELORYB"},
       {"NARWAL"}, {"FOKA"}, {"ORKA"}, {"MORS"}, {"NIEDŹWIEDŹ POLARNY"},
       {"NOSOROŻEC"}, {"GUZIEC"}, {"ŻYRAFA"}, {"SURYKATKA"}, {"BAWÓŁ"},
       {"PAWIAN"}, {"ZEBRA"}, {"HIPOPOTAM"}, {"GEPARD"}, {"KROKODYL"},
       {"SŁOŃ"}, {"FLAMING"}, {"ANTYLOPA"}, {"HIENA"}, {"STRUŚ"},
       {"LEW"}, {"KOT"}, {"PAJĄK"}, {"NIETOPERZ"}, {"KRUK"},
       {"ROPUCHA"}, {"SZCZUR"}, {"SOWA"}, {"WĄŻ"}}}},
}};

// The one search behind both forms. The pointer leads into the constant table, so callers may keep
// it but do not own it.
const Name* find(std::string_view language, int animalId) {
    // Has to come before the table is indexed: id 0 would become index -1, and 45 would become 44,
    // one past the last name.
    if (animalId < 1 || animalId > kAnimals) return nullptr;
    // A handful of short codes, so a plain walk will do. The comparison is by text, not by
    // pointer, because one side is a string_view. For "en" and 24 it returns index 23, MEERKAT.
    for (const Table& table : kTables)
        if (language == table.language) return &table.names[animalId - 1];
    return nullptr;
}

}  // namespace

// An empty view stands for "no name", so callers need no null check. AnimalInfo::getAnimalName
// copies the view into a string of its own for the labels.
std::string_view AnimalNames::written(std::string_view language, int animalId) {
    const Name* name = find(language, animalId);
    return name ? name->written : "";
}

std::string_view AnimalNames::spoken(std::string_view language, int animalId) {
    const Name* name = find(language, animalId);
    if (!name) return "";
    // Falls back entry by entry: in German, animal 3 is read as "Ren-Tier" while animal 2, with no
    // spoken form, is read as "WOLF".
    return name->spoken ? name->spoken : name->written;
}

// The codes come in table order, so English is first only as long as its table stays at the top.
// Each call builds a new list of copies that the caller may change freely.
std::vector<std::string> AnimalNames::languages() {
    std::vector<std::string> codes;
    for (const Table& table : kTables) codes.emplace_back(table.language);
    return codes;
}
