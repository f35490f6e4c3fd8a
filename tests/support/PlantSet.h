#pragma once

// A teacher's set the tests play: the parts of a plant, as a teacher writes it.
inline constexpr const char* PlantSet = "Titre : Les parties d'une plante\n"
                                        "Racine = Partie qui puise l'eau dans le sol\n"
                                        "Tige = Partie qui porte les feuilles\n"
                                        "Feuille = Partie qui capte la lumière\n"
                                        "Fleur = Partie qui devient un fruit\n"
                                        "Fruit = Partie qui protège les graines\n"
                                        "Graine = Partie qui donne une nouvelle plante\n"
                                        "? Partie qui puise l'eau dans le sol\n"
                                        "? Partie qui capte la lumière\n"
                                        "? Partie qui devient un fruit\n"
                                        "? Partie qui donne une nouvelle plante\n";
