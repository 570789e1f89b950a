// The fixed picture tables: the event-CG names with their variants, and the
// background prefixes that give the place label and the notebook's place groups.
#include "scenario/picture_tables.h"

// Row n - 1 is CG n; a row's names stand from column 0 without gaps. The
// column, not the suffix, is the variant number (in CG 23 "e023.bmp" is
// variant 2). The rows after CG 101 belong to the gallery's last page and
// stay empty.
const char* const g_CgFileTable[kCgTableRows][kCgTableColumns] = {
    {"e001.bmp"},  // 1
    {"e002.bmp"},  // 2
    {"e003.bmp", "e003k1.bmp", "e003k2.bmp"},  // 3
    {"e004.bmp"},  // 4
    {"e005.bmp", "e005k1.bmp", "e005k2.bmp", "e005k3.bmp", "e005k4.bmp",
     "e005k6.bmp", "e005k7.bmp", "e005k8.bmp"},  // 5
    {"e006.bmp"},  // 6
    {"e007.bmp"},  // 7
    {"e008.bmp"},  // 8
    {"e009.bmp"},  // 9
    {"e010.bmp"},  // 10
    {"e011.bmp", "e011k1.bmp"},  // 11
    {"e012.bmp"},  // 12
    {"e013.bmp"},  // 13
    {"e014.bmp"},  // 14
    {"e015.bmp"},  // 15
    {"e016.bmp"},  // 16
    {"e017.bmp"},  // 17
    {"e018.bmp", "e018k1.bmp", "e018k2.bmp"},  // 18
    {"e019.bmp", "e019k1.bmp"},  // 19
    {"e020.bmp"},  // 20
    {"e021.bmp", "e021k1.bmp"},  // 21
    {"e022.bmp"},  // 22
    {"e023k2.bmp", "e023k3.bmp", "e023.bmp", "e023k4.bmp", "e023k5.bmp"},  // 23
    {"e024.bmp"},  // 24
    {"e025.bmp"},  // 25
    {"e026.bmp"},  // 26
    {"e027.bmp"},  // 27
    {"e028.bmp", "e028k1.bmp"},  // 28
    {"e029.bmp", "e029k1.bmp", "e029k2.bmp", "e029k3.bmp", "e029k4.bmp"},  // 29
    {"e030.bmp"},  // 30
    {"e031.bmp"},  // 31
    {"e032.bmp", "e032k1.bmp", "e032k2.bmp", "e032k3.bmp"},  // 32
    {"e033.bmp", "e033k1.bmp"},  // 33
    {"e034.bmp"},  // 34
    {"e035.bmp", "e035k1.bmp"},  // 35
    {"e036.bmp", "e036k1.bmp", "e036k2.bmp"},  // 36
    {"e037.bmp"},  // 37
    {"e038.bmp", "e038k1.bmp"},  // 38
    {"e039.bmp", "e039k1.bmp", "e039k2.bmp", "e039k3.bmp"},  // 39
    {"e040.bmp", "e040k2.bmp", "e040k3.bmp"},  // 40
    {"e041.bmp", "e041k1.bmp"},  // 41
    {"e042.bmp", "e042k1.bmp"},  // 42
    {"e043.bmp"},  // 43
    {"e044.bmp", "e044k1.bmp"},  // 44
    {"e045.bmp", "e045k1.bmp", "e045k2.bmp"},  // 45
    {"e046.bmp", "e046k1.bmp"},  // 46
    {"e047.bmp", "e047k1.bmp"},  // 47
    {"e048.bmp"},  // 48
    {"e049.bmp"},  // 49
    {"e050.bmp"},  // 50
    {"e051.bmp", "e051k1.bmp"},  // 51
    {"e052.bmp"},  // 52
    {"e053.bmp", "e053k1.bmp"},  // 53
    {"e054.bmp", "e054k1.bmp"},  // 54
    {"e055.bmp"},  // 55
    {"e056.bmp", "e056k1.bmp", "e056k2.bmp"},  // 56
    {"e057.bmp"},  // 57
    {"e058.bmp", "e058k1.bmp", "e058k2.bmp"},  // 58
    {"e059.bmp"},  // 59
    {"e060.bmp", "e060k1.bmp"},  // 60
    {"e061.bmp"},  // 61
    {"e062.bmp", "e062k1.bmp"},  // 62
    {"e063.bmp", "e063k1.bmp", "e063k2.bmp"},  // 63
    {"e064.bmp", "e064k1.bmp"},  // 64
    {"e065.bmp", "e065k1.bmp"},  // 65
    {"e066.bmp", "e066k1.bmp"},  // 66
    {"e067.bmp", "e067k1.bmp"},  // 67
    {"e068.bmp", "e068k1.bmp"},  // 68
    {"e069.bmp"},  // 69
    {"e070.bmp", "e070k1.bmp"},  // 70
    {"e071.bmp", "e071k1.bmp"},  // 71
    {"e072.bmp", "e072k1.bmp"},  // 72
    {"e073.bmp", "e073k1.bmp"},  // 73
    {"e074.bmp", "e074k1.bmp", "e074k2.bmp"},  // 74
    {"e075.bmp"},  // 75
    {"e076.bmp", "e076k1.bmp"},  // 76
    {"e077.bmp", "e077k1.bmp"},  // 77
    {"e078.bmp", "e078k1.bmp"},  // 78
    {"e079.bmp"},  // 79
    {"e080.bmp", "e080k1.bmp"},  // 80
    {"e081.bmp"},  // 81
    {"e082.bmp", "e082k1.bmp", "e082k2.bmp", "e082k3.bmp", "e082k4.bmp"},  // 82
    {"e083.bmp"},  // 83
    {"e084.bmp"},  // 84
    {"e085.bmp"},  // 85
    {"e086.bmp"},  // 86
    {"e087.bmp"},  // 87
    {"e088.bmp", "e088k1.bmp"},  // 88
    {"e089.bmp"},  // 89
    {"e090.bmp", "e090k1.bmp", "e090k2.bmp"},  // 90
    {"e091.bmp"},  // 91
    {"e092.bmp"},  // 92
    {"e093.bmp"},  // 93
    {"e094.bmp"},  // 94
    {"e095.bmp"},  // 95
    {"e096.bmp", "e096k1.bmp"},  // 96
    {"e097.bmp"},  // 97
    {"e098.bmp"},  // 98
    {"e099.bmp"},  // 99
    {"e100.bmp"},  // 100
    {"e101.bmp"},  // 101
};

// The index of a prefix is its cell in the place-label sheet.
const char* const g_PlaceLabelTable[kPlaceLabelCount] = {
    "bg01", "bg02", "bg71", "bg03", "bg04", "bg05", "bg06", "bg07", "bg08", "bg09",  // 0
    "bg10", "bg11", "bg12", "bg13", "bg14", "bg15", "bg16", "bg17", "bg18", "bg19",  // 10
    "bg20", "bg21", "bg22", "bg23", "bg24", "bg25", "bg26", "bg27", "bg28", "bg29",  // 20
    "bg30", "bg31", "bg32", "bg33", "bg34", "bg36", "bg35", "bg37", "bg38", "bg39",  // 30
    "bg40", "bg41", "bg42", "bg43", "bg44", "bg45", "bg46", "bg47", "bg48", "bg65",  // 40
    "bg49", "bg50", "bg51", "bg52", "bg53", "bg54", "bg55", "bg56", "bg57", "bg58",  // 50
    "bg59", "bg60", "bg61", "bg62", "bg63", "bg64", "bg66", "bg67", "bg68", "bg69",  // 60
    "bg70", "bg72", "bg73", "bg74", "bg75",  // 70
};

// Row r marks notebook place r; the last row marks place 4 in its second form.
const char* const g_PlaceGroupTable[kPlaceGroupRows][kPlaceGroupColumns] = {
    {"bg12", "bg13", "bg14", "bg15", "bg16", "bg17", "bg18", "bg19", "bg20", "bg21"},  // 0
    {"bg33", "bg34"},  // 1
    {"bg61", "bg62"},  // 2
    {"bg22", "bg23", "bg24", "bg25"},  // 3
    {"bg71"},  // 4
    {"bg63"},  // 5
    {"bg01", "bg02"},  // 6
    {"bg72"},  // 7
    {"bg06", "bg07"},  // 8
    {"bg05"},  // 9
    {"bg08", "bg09", "bg10", "bg11"},  // 10
    {"bg26", "bg27", "bg28", "bg29", "bg30"},  // 11
    {"bg31", "bg32"},  // 12
    {"bg36", "bg35"},  // 13
    {"bg44", "bg45"},  // 14
    {"bg46", "bg47", "bg48", "bg65"},  // 15
    {"bg49", "bg50"},  // 16
    {"bg53", "bg54"},  // 17
    {"bg64"},  // 18
    {"bg03", "bg04"},  // 19
};
